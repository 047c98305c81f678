/*
 * Runs callbacks after a delay measured in the time passed to advance(). Cancelling only marks a
 * timer dead, and advance() erases the dead after its loop, so callbacks may freely start, pause
 * or cancel timers. Pausing a tag marks the timers that exist at that moment, while holding a tag
 * also covers those started later; the two are independent, and a timer runs only when neither
 * applies.
 */
#include "engine/Timer.hpp"

#include <algorithm>

namespace engine {

namespace {
constexpr double kSlack = 1e-6;
}

TimerId TimerManager::performWithDelay(double delayMs, std::function<void()> fn, int iterations,
                                       std::string tag) {
    // An iteration count of 0 or less is stored as 0 and repeats until cancelled.
    timers_.push_back(Timer{nextId_++, delayMs, 0, std::move(fn), std::max(0, iterations), std::move(tag)});
    return timers_.back().id;
}

void TimerManager::pauseTag(const std::string& tag) {
    for (auto& t : timers_)
        if (t.tag == tag) t.paused = true;
}

void TimerManager::resumeTag(const std::string& tag) {
    for (auto& t : timers_)
        if (t.tag == tag) t.paused = false;
}

void TimerManager::cancelTag(const std::string& tag) {
    for (auto& t : timers_)
        if (t.tag == tag) t.dead = true;
}

void TimerManager::holdTag(const std::string& tag) {
    // Holds do not nest: one release ends any number of them. Untagged timers cannot be held.
    if (!tag.empty() && !isTagHeld(tag)) held_.push_back(tag);
}

void TimerManager::releaseTag(const std::string& tag) {
    held_.erase(std::remove(held_.begin(), held_.end(), tag), held_.end());
}

bool TimerManager::isTagHeld(const std::string& tag) const {
    return !tag.empty() && std::find(held_.begin(), held_.end(), tag) != held_.end();
}

void TimerManager::cancel(TimerId id) {
    for (auto& t : timers_)
        if (t.id == id) t.dead = true;
}

void TimerManager::pause(TimerId id) {
    for (auto& t : timers_)
        if (t.id == id) t.paused = true;
}

void TimerManager::resume(TimerId id) {
    for (auto& t : timers_)
        if (t.id == id) t.paused = false;
}

void TimerManager::cancelAll() {
    for (auto& t : timers_)
        t.dead = true;
}

bool TimerManager::isActive(TimerId id) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.id == id && !t.dead; });
}

double TimerManager::remaining(TimerId id) const {
    for (const auto& t : timers_)
        if (t.id == id && !t.dead) return std::max(0.0, t.delay - t.elapsed);
    return -1;
}

bool TimerManager::anyRunning() const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) {
        return !t.dead && !t.paused && (held_.empty() || !isTagHeld(t.tag));
    });
}

void TimerManager::advance(double dtMs) {
    const size_t n = timers_.size(); // timers started by a callback wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        if (timers_[i].dead || timers_[i].paused || (!held_.empty() && isTagHeld(timers_[i].tag))) continue;
        timers_[i].elapsed += dtMs;
        if (timers_[i].elapsed + kSlack < timers_[i].delay) continue;
        // Copied because the callback may grow timers_, which would move the function while it
        // runs.
        std::function<void()> fn = timers_[i].fn;
        if (timers_[i].iterationsLeft == 1) {
            timers_[i].dead = true;
        } else {
            if (timers_[i].iterationsLeft > 1) --timers_[i].iterationsLeft;
            // The surplus carries over so that repeats do not drift: with a delay of 50 and steps
            // of 20, it fires at 60, 100 and 160. A timer fires at most once per call.
            timers_[i].elapsed -= timers_[i].delay;
        }
        if (fn) fn(); // may push to timers_: index again afterwards, never keep a reference
    }
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.dead; }),
                  timers_.end());
}

} // namespace engine

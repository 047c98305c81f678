/*
 * Moves properties of display objects towards target values over time, and calls back when a tween
 * ends. advance() works in three stages: it sets all values, erases finished tweens, then runs the
 * collected completions, which may start or stop tweens. Stopping a tween only marks it, so
 * entries leave the list in advance() alone. As a completion may stop a tag whose other
 * completions are already collected, the stopping methods also note the tag for that last stage.
 */
#include "engine/Tween.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace easing {
// Each easing maps progress 0 to 0 and progress 1 to 1; between them outQuad(0.5), for example,
// gives 0.75.
double linear(double t) {
    return t;
}
double inQuad(double t) {
    return t * t;
}
double outQuad(double t) {
    return t * (2 - t);
}
double inOutQuad(double t) {
    // Both halves give 0.5 at t = 0.5, so the curve has no jump where they meet.
    return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t;
}
// Passes the target and comes back: at t = 0.5 it returns about 1.088.
double outBack(double t) {
    const double s = 1.70158;
    t -= 1;
    return t * t * ((s + 1) * t + s) + 1;
}
} // namespace easing

namespace {
// Times are compared with a little slack, since 1000/30 ms steps do not add up exactly.
constexpr double kSlack = 1e-6;
} // namespace

// Start values are not read here but when the delay has passed, so the tween sets off from
// wherever the object is by then.
TweenId TweenManager::to(const ObjectRef& target, const TweenProps& props, TweenOptions options) {
    Tween t;
    t.id = nextId_++;
    t.target = target;
    t.hasTarget = true;
    t.to = props;
    t.options = std::move(options);
    tweens_.push_back(std::move(t));
    return tweens_.back().id;
}

// Without a target nothing is moved; the completion runs after the delay plus the time.
TweenId TweenManager::delay(TweenOptions options) {
    Tween t;
    t.id = nextId_++;
    t.options = std::move(options);
    tweens_.push_back(std::move(t));
    return tweens_.back().id;
}

void TweenManager::cancel(TweenId id) {
    for (auto& t : tweens_)
        if (t.id == id) t.dead = true;
}

void TweenManager::stopping(const std::string& tag) {
    // Outside the completion stage nothing is waiting to be dropped, so there is nothing to note.
    if (inCompletions_) stoppedThisPass_.push_back(tag);
}

void TweenManager::cancelTag(const std::string& tag) {
    stopping(tag);
    for (auto& t : tweens_)
        if (t.options.tag == tag) t.dead = true;
}

void TweenManager::pauseTag(const std::string& tag) {
    stopping(tag);
    for (auto& t : tweens_)
        if (t.options.tag == tag) t.paused = true;
}

// Completions already dropped by a pause in the same pass stay dropped.
void TweenManager::resumeTag(const std::string& tag) {
    for (auto& t : tweens_)
        if (t.options.tag == tag) t.paused = false;
}

void TweenManager::holdTag(const std::string& tag) {
    if (tag.empty() || isTagHeld(tag)) return;
    stopping(tag);
    held_.push_back(tag);
}

void TweenManager::releaseTag(const std::string& tag) {
    held_.erase(std::remove(held_.begin(), held_.end(), tag), held_.end());
}

bool TweenManager::isTagHeld(const std::string& tag) const {
    return !tag.empty() && std::find(held_.begin(), held_.end(), tag) != held_.end();
}

void TweenManager::cancelAll() {
    if (inCompletions_) allStopped_ = true;
    for (auto& t : tweens_)
        t.dead = true;
}

bool TweenManager::isActive(TweenId id) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const Tween& t) { return t.id == id && !t.dead; });
}

size_t TweenManager::activeCount() const {
    return static_cast<size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return !t.dead; }));
}

bool TweenManager::anyRunning() const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const Tween& t) {
        return !t.dead && !t.paused && (held_.empty() || !isTagHeld(t.options.tag));
    });
}

size_t TweenManager::countWithTag(const std::string& tag) const {
    return static_cast<size_t>(std::count_if(
        tweens_.begin(), tweens_.end(), [&](const Tween& t) { return !t.dead && t.options.tag == tag; }));
}

void TweenManager::apply(DisplayObject& o, const Tween& t, double f) {
    auto lerp = [f](const std::optional<double>& a, const std::optional<double>& b, double& out) {
        // The start value is set exactly where a target value is, so testing b is enough to read
        // both. From 1 to 0 at f = 0.25 gives 0.75; f may exceed 1 with outBack.
        if (b) out = *a + (*b - *a) * f;
    };
    lerp(t.from.x, t.to.x, o.x);
    lerp(t.from.y, t.to.y, o.y);
    lerp(t.from.xScale, t.to.xScale, o.xScale);
    lerp(t.from.yScale, t.to.yScale, o.yScale);
    lerp(t.from.rotation, t.to.rotation, o.rotation);
    lerp(t.from.alpha, t.to.alpha, o.alpha);
}

void TweenManager::advance(double dtMs) {
    struct Completion {
        // The tag is copied because the tween is erased before its completion runs.
        std::string tag;
        std::function<void()> fn;
    };
    std::vector<Completion> completions;
    const size_t n = tweens_.size(); // tweens added by completions wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        Tween& t = tweens_[i];
        if (t.dead || t.paused || (!held_.empty() && isTagHeld(t.options.tag))) continue;
        ObjectRef obj;
        if (t.hasTarget) {
            obj = t.target.lock();
            if (!obj || obj->isRemoved()) {
                // A tween whose object is gone ends without calling its completion.
                t.dead = true;
                continue;
            }
        }
        t.elapsed += dtMs;
        if (!t.started) {
            if (t.elapsed + kSlack < t.options.delay) continue;
            t.started = true;
            // Time beyond the delay counts towards the motion: with a delay of 100 and steps of
            // 40, it starts at 120 with 20 already elapsed.
            t.elapsed -= t.options.delay;
            if (obj) {
                auto from = [](const std::optional<double>& to, double v) {
                    return to ? std::optional<double>(v) : std::nullopt;
                };
                t.from = {from(t.to.x, obj->x),
                          from(t.to.y, obj->y),
                          from(t.to.xScale, obj->xScale),
                          from(t.to.yScale, obj->yScale),
                          from(t.to.rotation, obj->rotation),
                          from(t.to.alpha, obj->alpha)};
            }
        }
        const bool done = t.elapsed + kSlack >= t.options.time;
        if (obj) {
            // The last step uses exactly 1, whatever the easing returns, and a time of 0 is done
            // at once and never reaches the division.
            const double f = done ? 1.0 : t.options.easing(std::clamp(t.elapsed / t.options.time, 0.0, 1.0));
            apply(*obj, t, f);
        }
        if (done) {
            t.dead = true;
            if (t.options.onComplete) completions.push_back({t.options.tag, std::move(t.options.onComplete)});
        }
    }
    // Erasing first means that isActive() is already false for a finished tween when its
    // completion runs.
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return t.dead; }),
                  tweens_.end());
    // Completions run after every value of this frame is set; one may cancel others or start
    // new tweens, and one that pauses or cancels a tag (a scene change does) drops the
    // completions of that tag still to come.
    inCompletions_ = true;
    stoppedThisPass_.clear();
    allStopped_ = false;
    for (auto& c : completions) {
        if (allStopped_) break;
        // Untagged completions are exempt from tag stops; only cancelAll() drops them.
        if (!c.tag.empty() &&
            std::find(stoppedThisPass_.begin(), stoppedThisPass_.end(), c.tag) != stoppedThisPass_.end())
            continue;
        c.fn();
    }
    inCompletions_ = false;
    stoppedThisPass_.clear();
}

} // namespace engine

#pragma once
// One-shot (or repeating) timers on the runtime's frame clock.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

using TimerId = std::uint64_t;

class TimerManager {
public:
    // Calls fn once the delay has passed (on the first frame at or after it). iterations > 1
    // repeats; 0 repeats for ever. A tag lets a scene pause or cancel all of its timers.
    TimerId performWithDelay(double delayMs, std::function<void()> fn, int iterations = 1,
                             std::string tag = {});
    void cancel(TimerId id);
    void pause(TimerId id);
    void resume(TimerId id);
    void cancelAll();
    void pauseTag(const std::string& tag);
    void resumeTag(const std::string& tag);
    void cancelTag(const std::string& tag);
    // A held tag's timers do not advance until it is let go; pauses are kept apart from holds
    // (see TweenManager::holdTag).
    void holdTag(const std::string& tag);
    void releaseTag(const std::string& tag);
    bool isTagHeld(const std::string& tag) const;
    bool isActive(TimerId id) const;
    // Whether any timer would advance on the next step (neither paused nor held).
    bool anyRunning() const;
    // Time left before the next firing, or a negative value for an unknown timer.
    double remaining(TimerId id) const;

    void advance(double dtMs);

private:
    struct Timer {
        TimerId id;
        double delay, elapsed;
        std::function<void()> fn;
        int iterationsLeft; // 0: for ever
        std::string tag;
        bool paused = false, dead = false;
    };
    std::vector<Timer> timers_;
    std::vector<std::string> held_;
    TimerId nextId_ = 1;
};

} // namespace engine

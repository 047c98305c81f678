#pragma once
// Property tweens and delays, advanced by the runtime once per frame.

#include "engine/DisplayObject.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

using Easing = double (*)(double t); // t in [0, 1] -> eased fraction
namespace easing {
double linear(double t);
double inQuad(double t);
double outQuad(double t);
double inOutQuad(double t);
double outBack(double t);
} // namespace easing

struct TweenProps {
    std::optional<double> x{}, y{}, xScale{}, yScale{}, rotation{}, alpha{};
};

struct TweenOptions {
    double time = 500; // ms
    double delay = 0;  // ms before the tween starts (start values are read then)
    Easing easing = easing::linear;
    std::string tag{};
    std::function<void()> onComplete{};
};

using TweenId = std::uint64_t;

class TweenManager {
public:
    // Tweens the target's properties to the given values. A tween whose target has been
    // removed is dropped without touching it and without its completion.
    TweenId to(const ObjectRef& target, const TweenProps& props, TweenOptions options);
    // A tween without properties: calls onComplete after options.time.
    TweenId delay(TweenOptions options);

    void cancel(TweenId id);
    void cancelTag(const std::string& tag);
    void pauseTag(const std::string& tag);
    void resumeTag(const std::string& tag);
    void cancelAll();
    // Holds are apart from pauses: a held tag's tweens do not advance until the tag is let go,
    // and whether each one was paused is kept as it was. The runtime holds the tags of a
    // suspended scene (see Runtime::suspend).
    void holdTag(const std::string& tag);
    void releaseTag(const std::string& tag);
    bool isTagHeld(const std::string& tag) const;

    bool isActive(TweenId id) const;
    size_t activeCount() const;
    // Whether any tween would advance on the next step (neither paused nor held).
    bool anyRunning() const;
    size_t countWithTag(const std::string& tag) const;

    // Advances every running tween by dt ms. Completions run after the values are set, in
    // start order; tweens started by a completion first advance on the next call.
    void advance(double dtMs);

private:
    struct Tween {
        TweenId id = 0;
        std::weak_ptr<DisplayObject> target;
        bool hasTarget = false;
        TweenProps to, from;
        TweenOptions options;
        double elapsed = 0;
        bool started = false, paused = false, dead = false;
    };
    static void apply(DisplayObject& o, const Tween& t, double f);
    // Tags paused or cancelled while this frame's completions run: a completion still to come
    // with one of them is dropped (resumed tags run theirs on a later frame).
    void stopping(const std::string& tag);
    std::vector<Tween> tweens_;
    std::vector<std::string> stoppedThisPass_;
    std::vector<std::string> held_;
    bool inCompletions_ = false, allStopped_ = false;
    TweenId nextId_ = 1;
};

} // namespace engine

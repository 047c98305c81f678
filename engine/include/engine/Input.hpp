#pragma once
// Touch and tap routing.
//
// Touches arrive in four phases (began, moved, ended, cancelled). Each is delivered to the
// top-most object under the point that listens for "touch"; a handler that returns true
// consumes it, otherwise it goes on to the objects beneath (an object's own listeners before
// the groups that hold it), and finally to the global bus. An object that takes the focus
// receives the rest of that touch wherever the finger goes.
//
// Tap rule: a touch that ends without ever having strayed more than kTapSlop design units
// from where it began is also a tap. The "tap" event follows the "ended" touch and is routed
// the same way to objects that listen for "tap".
//
// Multi-touch is off: one touch at a time.
//
// Keys (keyboard keys and game-controller buttons, by name) are queued with the touches and
// delivered in order with them, as "key" events on the bus (fields "name" and "phase",
// "down" or "up"). Whoever listens may answer with touches of its own; those are queued
// behind and delivered in the same input step, so a key acts through the touch path.

#include "engine/DisplayObject.hpp"
#include "engine/EventBus.hpp"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class Phase { Began, Moved, Ended, Cancelled };
const char* phaseName(Phase p);

class Input {
public:
    static constexpr double kTapSlop = 12;

    Input(Group& stage, EventBus& bus) : stage_(stage), bus_(bus) {}

    // Queue input in design units; it is delivered at the start of the next frame.
    void touch(Phase phase, double x, double y);
    void touchBegan(double x, double y) { touch(Phase::Began, x, y); }
    void touchMoved(double x, double y) { touch(Phase::Moved, x, y); }
    void touchEnded(double x, double y) { touch(Phase::Ended, x, y); }
    // A key pressed ("down") or let go ("up"): "escape", "space", "left shift", "pad a"...
    void key(const std::string& name, bool down);
    // A press and release at one point, delivered in the same frame.
    void tap(double x, double y) {
        touchBegan(x, y);
        touchEnded(x, y);
    }

    // Sends the rest of the current touch to this object (nullptr releases).
    void setFocus(const ObjectRef& obj) { focus_ = obj; }
    ObjectRef focus() const { return focus_.lock(); }

    // While blocked (a scene transition runs), queued input is dropped.
    void setBlocked(bool b) { blocked_ = b; }

    void deliverQueued();
    // Called with every touch the input step takes from the queue, in order, also with the
    // ones a scene transition drops: what it sees is exactly what the game received.
    std::function<void(Phase, double, double)> onReceived;
    // Called with every touch as it is queued, whatever queued it (the mouse, a script, keys).
    std::function<void(Phase, double, double)> onQueued;
    bool touchActive() const { return active_; }
    // Whether touches or keys wait for the next input step.
    bool hasQueued() const { return !queue_.empty(); }

    // Top-most first list of the objects under the point (used by routing and tools).
    std::vector<ObjectRef> objectsAt(double x, double y) const;

private:
    struct Pending {
        Phase phase;
        double x, y;
        std::string key; // a key when not empty; phase Began is down, Ended up
    };
    void deliver(const Pending& p);
    bool route(const Event& e, const std::string& listenerName, double x, double y);
    Group& stage_;
    EventBus& bus_;
    std::deque<Pending> queue_;
    std::weak_ptr<DisplayObject> focus_;
    bool active_ = false, blocked_ = false, tapCandidate_ = false;
    double startX_ = 0, startY_ = 0;
};

} // namespace engine

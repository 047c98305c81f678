/*
 * Queues touches and keys, then turns them into events when deliverQueued runs. Keys go straight
 * to the bus; touches go to the focused object, or else to listening objects under the point from
 * the top down, and reach the bus if none of those handles them. The start point, tap candidate
 * and focus are kept from one touch event to the next, so events must be delivered in the order
 * they came.
 */
#include "engine/Input.hpp"

#include <cmath>

namespace engine {

const char* phaseName(Phase p) {
    switch (p) {
    case Phase::Began:
        return "began";
    case Phase::Moved:
        return "moved";
    case Phase::Ended:
        return "ended";
    case Phase::Cancelled:
        return "cancelled";
    }
    return "";
}

void Input::touch(Phase phase, double x, double y) {
    queue_.push_back({phase, x, y, {}});
    if (onQueued) onQueued(phase, x, y);
}

void Input::key(const std::string& name, bool down) {
    // An empty key marks a queue entry as a touch, so a nameless key must not get in.
    if (name.empty()) return;
    queue_.push_back({down ? Phase::Began : Phase::Ended, 0, 0, name});
}

void Input::deliverQueued() {
    while (!queue_.empty()) {
        // Copied and popped before any handler runs; input that a handler queues is delivered
        // later in this same loop.
        const Pending p = queue_.front();
        queue_.pop_front();
        if (!p.key.empty()) {
            // Keys are delivered during a transition too, so that nothing stays held down.
            Event e{"key", {{"name", p.key}, {"phase", p.phase == Phase::Began ? "down" : "up"}}};
            bus_.dispatchEvent(e);
            continue;
        }
        if (onReceived) onReceived(p.phase, p.x, p.y);
        if (blocked_) {
            // A touch cut short by a scene change must not leave focus behind.
            if (p.phase == Phase::Ended || p.phase == Phase::Cancelled) {
                active_ = false;
                focus_.reset();
            }
            continue;
        }
        deliver(p);
    }
}

namespace {

// Collects the objects under the point that listen for the event, top-most first; an
// object comes before the groups that hold it.
void collect(const ObjectRef& o, double x, double y, const std::string& name, std::vector<ObjectRef>& out,
             bool listenersOnly) {
    if (o->isRemoved()) return;
    if (o->kind() == Kind::Group) {
        if (!o->isVisible) return;
        const auto& g = static_cast<const Group&>(*o);
        const size_t before = out.size();
        const auto kids = g.children(); // copy: handlers never run here, but stay safe
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            collect(*it, x, y, name, out, listenersOnly);
        // A group counts as hit when something inside it was collected. When listeners are sought
        // its own hitTest also counts, so a listening group still gets a touch on a child that
        // does not listen.
        const bool childHit = out.size() > before || (listenersOnly && g.hitTest(x, y));
        if (childHit && (!listenersOnly || o->hasEventListener(name))) out.push_back(o);
        return;
    }
    if ((!listenersOnly || o->hasEventListener(name)) && o->hitTest(x, y)) out.push_back(o);
}

} // namespace

std::vector<ObjectRef> Input::objectsAt(double x, double y) const {
    std::vector<ObjectRef> out;
    const auto kids = stage_.children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        collect(*it, x, y, "", out, false);
    return out;
}

// Targets are gathered before any handler runs, so changes to the tree cannot disturb the loop.
// The first handler to return true ends the routing. Each target gets its own copy, which keeps
// its "target" field out of the bus event.
bool Input::route(const Event& e, const std::string& listenerName, double x, double y) {
    std::vector<ObjectRef> targets;
    const auto kids = stage_.children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        collect(*it, x, y, listenerName, targets, true);
    for (const auto& t : targets) {
        if (t->isRemoved()) continue; // an earlier handler may have removed it
        Event copy = e;
        copy.fields["target"] = t;
        if (t->dispatchEvent(copy)) return true;
    }
    return bus_.dispatchEvent(e);
}

void Input::deliver(const Pending& p) {
    Event e{"touch", {{"phase", phaseName(p.phase)}, {"x", p.x}, {"y", p.y}}};
    if (p.phase == Phase::Began) {
        active_ = true;
        tapCandidate_ = true;
        startX_ = p.x;
        startY_ = p.y;
        focus_.reset();
    } else if (!active_) {
        return; // a move or release without a touch in progress
    }
    // Never set back to true within a touch: a finger that strays beyond kTapSlop and returns
    // makes no tap.
    if (std::hypot(p.x - startX_, p.y - startY_) > kTapSlop) tapCandidate_ = false;
    e.fields["xStart"] = startX_;
    e.fields["yStart"] = startY_;

    const bool last = p.phase == Phase::Ended || p.phase == Phase::Cancelled;
    // If the focused object is gone or removed, the event is routed by position instead.
    const ObjectRef focused = focus_.lock();
    if (focused && !focused->isRemoved()) {
        e.fields["target"] = focused;
        focused->dispatchEvent(e);
    } else {
        route(e, "touch", p.x, p.y);
    }
    if (last) {
        // Cleared after the final touch event, so focus taken in its handler does not last, and
        // before the tap, which is routed by position. A cancelled touch makes no tap.
        active_ = false;
        focus_.reset();
        if (p.phase == Phase::Ended && tapCandidate_) {
            Event tap{"tap", {{"x", p.x}, {"y", p.y}, {"numTaps", 1}}};
            route(tap, "tap", p.x, p.y);
        }
    }
}

} // namespace engine

#pragma once
// The touch-driven objects of the factory: input nets, buttons, toggles, the draggables and
// their spawner, the constrained claw control, and the hitbox objects they are dropped on.
//
// Every object that follows a finger uses the one focus-and-drag helper below: a press takes
// the input focus and sets "isFocus", moves are honoured only while the object holds it, and
// the end of the touch gives both back. One drag is tracked at a time.

#include "engine/DisplayObject.hpp"
#include "engine/EventBus.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

namespace game::factory::interactive {

using Json = nlohmann::json;

namespace focusDrag {
// Takes the input focus for the object and marks it "isFocus".
void hold(engine::DisplayObject& o);
// hold(), and remembers the touch point as the start of a drag.
void grab(engine::DisplayObject& o, const engine::Event& touch);
// Whether the object holds the focus ("isFocus").
bool held(const engine::DisplayObject& o);
// Moves the object by the finger's movement since the remembered point.
void dragBy(engine::DisplayObject& o, const engine::Event& touch);
// Gives the input focus back and clears "isFocus".
void release(engine::DisplayObject& o);
} // namespace focusDrag

// What an object does at each phase of a touch. `moved` runs only while the object is held;
// `ended` (the end or cancellation of the touch) too, unless endsUnheld is set.
struct TouchSteps {
    std::function<void(engine::DisplayObject&, const engine::Event&)> began, moved, ended;
    bool endsUnheld = false;
    // Touches pass on to what lies underneath instead of stopping here.
    bool passesOn = false;
};
// A "touch" handler running the steps on the object while it lives.
engine::Handler touchHandler(const std::weak_ptr<engine::DisplayObject>& object, TouchSteps steps);

// Builds the touch-driven object that a checked spec of this type describes, or nothing when
// the type is not one of them.
engine::ObjectRef build(const Json& spec, const std::string& type);

// A rectangle of the spec's width and height at `at`.
engine::RectRef makeRect(const Json& spec, engine::Vec2 at);

} // namespace game::factory::interactive

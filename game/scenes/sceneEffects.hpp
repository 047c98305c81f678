#pragma once
// Looks that several screens share.

#include "engine/DisplayObject.hpp"

#include <string>
#include <vector>

namespace game::sceneEffects {

// Scales the object to 0.85 over 600 ms and back to 1 over 600 ms, for as long as it lives
// or until the tag's tweens are cancelled.
void pulse(const engine::ObjectRef& object, const std::string& tag);

// Adds `object` to the scene's `view` on top of the game's own drawing but below every popup
// open in it (popups are built on top of the view and cover whatever the game draws later).
void addBelowPopups(const engine::GroupRef& view, const engine::ObjectRef& object);

// The games' red counters in the digital font. A counter is replaced by a new text on every
// change, above the game's drawing and below any popup: the old `text` (when there is one) goes
// and the new one, named `name`, takes its place.
void replaceCounter(engine::TextRef& text, const engine::GroupRef& view, const std::string& value, double x,
                    double y, const std::string& name, double fontSize = 64);

// A first-step hint, named "hint", below any popup: its lines written on a bubble centred on
// `bubble`, and an arrow at `arrow` turned by `turn` degrees (0 points down), which bobs
// towards what it points at (tweens under `tag`). It takes no touches.
engine::GroupRef hint(const engine::GroupRef& view, const std::vector<std::string>& lines,
                      engine::Vec2 bubble, engine::Vec2 arrow, double turn, const std::string& tag);

} // namespace game::sceneEffects

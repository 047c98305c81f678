#pragma once
// Looks that several screens share.

#include "engine/DisplayObject.hpp"

#include <string>

namespace game::sceneEffects {

// Scales the object to 0.85 over 600 ms and back to 1 over 600 ms, for as long as it lives
// or until the tag's tweens are cancelled.
void pulse(const engine::ObjectRef& object, const std::string& tag);

} // namespace game::sceneEffects

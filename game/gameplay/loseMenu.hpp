#pragma once
// The lose popup: restart or quit; nothing else on screen reacts.

#include "engine/DisplayObject.hpp"

namespace game::loseMenu {

void initialize(const engine::GroupRef& parent);
engine::GroupRef group();

} // namespace game::loseMenu

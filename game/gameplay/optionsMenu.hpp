#pragma once
// The pause popup: resume, restart and quit over the game, which goes on underneath.

#include "engine/DisplayObject.hpp"

namespace game::optionsMenu {

void initialize(const engine::GroupRef& parent);
// Closes the popup ("options_closed"); nothing when none is open.
void close();
engine::GroupRef group();

} // namespace game::optionsMenu

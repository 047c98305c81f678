#pragma once
// The pause popup: resume, restart and quit over the game. While it is open the scene under it
// stands still (its tweens, timers, per-frame work and physics world hold where they are) and
// goes on from the same moment when the popup closes; restart and quit leave the scene, which
// ends the hold with it.

#include "engine/DisplayObject.hpp"
#include "gameplay/popupParts.hpp"

#include <optional>

namespace game::optionsMenu {

// A game with a goal passes where the player stands, written under the buttons.
void initialize(const engine::GroupRef& parent, const std::optional<popupParts::Standing>& standing = {});
// Closes the popup ("options_closed") and lets the game go on; nothing when none is open.
void close();
engine::GroupRef group();

} // namespace game::optionsMenu

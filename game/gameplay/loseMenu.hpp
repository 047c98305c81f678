#pragma once
// The lose popup: restart or quit; nothing else on screen reacts. A game with a goal tells
// where the player ended ("31 of 50").

#include "engine/DisplayObject.hpp"
#include "gameplay/popupParts.hpp"

#include <optional>

namespace game::loseMenu {

void initialize(const engine::GroupRef& parent, const std::optional<popupParts::Standing>& standing = {});
engine::GroupRef group();

} // namespace game::loseMenu

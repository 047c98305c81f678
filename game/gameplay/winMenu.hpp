#pragma once
// The win popup: raises the level once, unwraps one foil egg per egg won, cracks the
// chocolate egg inside, awards and reveals one new prize per egg, then offers quit. Each
// revealed prize is marked, against the collection as it stood when the popup opened: "NEW"
// (object "new_mark"), or "ALREADY OWNED" (object "owned_mark") for one the player had.

#include "engine/DisplayObject.hpp"

#include <string>
#include <vector>

namespace game {

// The colour key of a prize egg, such as "egg_blue".
using EggKind = std::string;

namespace winMenu {

// Builds the popup in the parent group; every tween it starts carries the tag.
void initialize(const engine::GroupRef& parent, const std::string& tag);
// Runs the win sequence for the given eggs, in order.
void showEggPrizes(const std::vector<EggKind>& kinds);

// The egg a prize game pays: one of its eight kinds, drawn with the runtime's generator.
EggKind randomPrizeGameEgg();

// Where the row of eggs starts for n eggs.
double firstEggX(size_t n);

engine::GroupRef group();
engine::ObjectRef quitButton();

} // namespace winMenu
} // namespace game

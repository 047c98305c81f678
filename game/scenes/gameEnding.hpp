#pragma once
// How a prize game with a score to reach ends.

#include "engine/DisplayObject.hpp"
#include "gameplay/popupParts.hpp"
#include "gameplay/winMenu.hpp"

#include <string>
#include <vector>

namespace game::gameEnding {

// A win pays one egg of the prize games' kinds: it is added to `wonEggs` and unwrapped in the
// win popup over `view`, whose tweens carry `tag`. Anything less opens the lose popup, which
// tells the standing reached.
void showResult(const engine::GroupRef& view, const std::string& tag, bool won, std::vector<EggKind>& wonEggs,
                const popupParts::Standing& standing);

} // namespace game::gameEnding

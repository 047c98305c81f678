#pragma once
// The buttons that several games share, each registered through the event registry under the
// scene's tag, so that leaving the scene takes them away with the rest.

#include "engine/DisplayObject.hpp"
#include "gameplay/popupParts.hpp"
#include "utility/assetManager.hpp"

#include <functional>
#include <optional>
#include <string>

namespace game::gameButtons {

// Where the player stands at the moment of asking; nothing for a game without a goal.
using StandingNow = std::function<std::optional<popupParts::Standing>()>;

// "options_hit": the click, then the pause popup over the scene's view, with the standing of a
// game that has a goal.
void listenForPause(const engine::GroupRef& view, const std::string& tag, StandingNow standing = {});

// "map_hit": the click, then back to the main menu, sliding right.
void listenForMap(const std::string& tag);

// Whether a game's layout built anything. A layout that built nothing (missing, empty,
// truncated, not an object, not a regular file) leaves the player without a single button, not
// even pause: the game then says so in one line and goes back to the map on the next frame,
// through the usual scene change (a delay under the scene's tag), so the player can spin again.
// The scene builds nothing more and registers nothing when it is shown.
bool layoutUsable(const assetManager::AssetTable& assets, const std::string& layoutPath,
                  const std::string& tag);

} // namespace game::gameButtons

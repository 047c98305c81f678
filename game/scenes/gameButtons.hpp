#pragma once
// The buttons that several games share, each registered through the event registry under the
// scene's tag, so that leaving the scene takes them away with the rest.

#include "engine/DisplayObject.hpp"

#include <string>

namespace game::gameButtons {

// "options_hit": the click, then the pause popup over the scene's view.
void listenForPause(const engine::GroupRef& view, const std::string& tag);

// "map_hit": the click, then back to the main menu, sliding right.
void listenForMap(const std::string& tag);

} // namespace game::gameButtons

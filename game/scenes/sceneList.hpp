#pragma once
// Every scene the game can enter, registered under "scenes." + its bare name.

#include "engine/Scene.hpp"

namespace game {
void registerScenes(engine::SceneManager& manager);
} // namespace game

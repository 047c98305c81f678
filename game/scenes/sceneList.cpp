/*
 * Gives the scene manager one factory per scene type; registering builds no scene, as each factory
 * makes a new object only when called.
 */
#include "scenes/sceneList.hpp"

#include "main/main.hpp"
#include "scenes/scene_claw.hpp"
#include "scenes/scene_clean.hpp"
#include "scenes/scene_coinroll.hpp"
#include "scenes/scene_map.hpp"
#include "scenes/scene_menu.hpp"
#include "scenes/scene_pinball.hpp"
#include "scenes/scene_plinko.hpp"
#include "scenes/scene_wheel.hpp"

namespace game {

template <class S> static void add(engine::SceneManager& m, const char* name) {
    // sceneId adds the same prefix here as in changeScene, so callers there pass the bare name
    // registered below.
    m.registerScene(sceneId(name), [] { return std::make_unique<S>(); });
}

void registerScenes(engine::SceneManager& m) {
    add<scene_clean>(m, "scene_clean");
    add<scene_menu>(m, "scene_menu");
    add<scene_map>(m, "scene_map");
    add<scene_claw>(m, "scene_claw");
    add<scene_coinroll>(m, "scene_coinroll");
    add<scene_pinball>(m, "scene_pinball");
    add<scene_plinko>(m, "scene_plinko");
    add<scene_wheel>(m, "scene_wheel");
}

} // namespace game

/*
 * Gives game scenes their pause and map handlers, and a way back to the map when their layout is
 * empty. Handlers and the delayed scene change carry the caller's tag, so they can be cleared
 * together.
 */
#include "scenes/gameButtons.hpp"

#include "engine/Console.hpp"
#include "gameplay/optionsMenu.hpp"
#include "main/app.hpp"
#include "main/main.hpp"
#include "utility/eventManager.hpp"

namespace game::gameButtons {

void listenForPause(const engine::GroupRef& view, const std::string& tag, StandingNow standing) {
    // Held weakly so the registered listener does not keep the view alive. Once the view is gone a
    // press still clicks but opens no popup. The standing is asked for at each press, not at
    // registration.
    const std::weak_ptr<engine::Group> weak = view;
    eventManager::addListener("options_hit", engine::makeListener([weak, standing](const engine::Event&) {
                                  dispatch("button_sound");
                                  if (auto v = weak.lock())
                                      optionsMenu::initialize(v, standing ? standing() : std::nullopt);
                              }),
                              tag);
}

void listenForMap(const std::string& tag) {
    eventManager::addListener("map_hit", engine::makeListener([](const engine::Event&) {
                                  dispatch("button_sound");
                                  changeScene("scene_menu", {}, engine::Effect::SlideRight);
                              }),
                              tag);
}

bool layoutUsable(const assetManager::AssetTable& assets, const std::string& layoutPath,
                  const std::string& tag) {
    if (!assets.empty()) return true;
    engine::console::print("GAME NOT PLAYABLE: " + assetManager::layoutFile(layoutPath) +
                           " built nothing; back to the map");
    // The zero delay lets the caller get its false and stop building before the scene changes.
    rt().tweens().delay({.time = 0, .tag = tag, .onComplete = [] { changeScene("scene_map"); }});
    return false;
}

} // namespace game::gameButtons

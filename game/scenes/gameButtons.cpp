#include "scenes/gameButtons.hpp"

#include "gameplay/optionsMenu.hpp"
#include "main/app.hpp"
#include "main/main.hpp"
#include "utility/eventManager.hpp"

namespace game::gameButtons {

void listenForPause(const engine::GroupRef& view, const std::string& tag) {
    const std::weak_ptr<engine::Group> weak = view;
    eventManager::addListener("options_hit", engine::makeListener([weak](const engine::Event&) {
                                  dispatch("button_sound");
                                  if (auto v = weak.lock()) optionsMenu::initialize(v);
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

} // namespace game::gameButtons

#include "scenes/scene_menu.hpp"

#include "main/app.hpp"
#include "utility/eventManager.hpp"

namespace game {

void scene_menu::create(const engine::Fields&) {}

void scene_menu::show(const engine::Fields&) {}

void scene_menu::destroy() {
    rt().tweens().cancelTag(kTag);
    eventManager::removeAllEvents(kTag);
}

} // namespace game

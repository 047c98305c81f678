/*
 * Assembles the lose popup from the shared popup parts and wires its two buttons to scene changes;
 * a module-level reference remembers it, so a second call replaces the first.
 */
#include "gameplay/loseMenu.hpp"

#include "gameplay/popupParts.hpp"
#include "main/app.hpp"
#include "main/main.hpp"

namespace game::loseMenu {

namespace {
engine::GroupRef popup;
}

void initialize(const engine::GroupRef& parent) {
    dispatch("game_over_sound");
    if (popup) popup->removeSelf(); // one lose popup at a time
    popup = popupParts::build(parent);
    popup->name = "loseMenu";
    popupParts::image(popup, "lose.png", 450.5, 123.5, popupParts::kTitleY)->name = "title";
    popupParts::button(popup, "restart.png", popupParts::kMiddleY, [] { changeScene("scene_clean"); });
    popupParts::button(popup, "quit.png", popupParts::kLowerY, [] { changeScene("scene_map"); });
}

engine::GroupRef group() {
    // A popup already removed counts as none, though the reference is still held.
    return popup && !popup->isRemoved() ? popup : nullptr;
}

} // namespace game::loseMenu

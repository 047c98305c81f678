#include "gameplay/loseMenu.hpp"

#include "gameplay/popupParts.hpp"
#include "main/app.hpp"
#include "main/main.hpp"

namespace game::loseMenu {

namespace {
engine::GroupRef popup;
}

namespace {
// Where the pause popup's resume button is: the card's upper half is free.
constexpr double kStandingY = popupParts::kUpperY + 10;
constexpr double kStandingSize = 84;
} // namespace

void initialize(const engine::GroupRef& parent, const std::optional<popupParts::Standing>& standing) {
    dispatch("game_over_sound");
    if (popup) popup->removeSelf(); // one lose popup at a time
    popup = popupParts::build(parent);
    popup->name = "loseMenu";
    popupParts::image(popup, "lose.png", 450.5, 123.5, popupParts::kTitleY)->name = "title";
    if (standing) popupParts::standing(popup, *standing, kStandingY, kStandingSize);
    popupParts::button(popup, "restart.png", popupParts::kMiddleY, [] { changeScene("scene_clean"); });
    popupParts::button(popup, "quit.png", popupParts::kLowerY, [] { changeScene("scene_map"); });
}

engine::GroupRef group() {
    // A popup already removed counts as none, though the reference is still held.
    return popup && !popup->isRemoved() ? popup : nullptr;
}

} // namespace game::loseMenu

#include "gameplay/optionsMenu.hpp"

#include "gameplay/popupParts.hpp"
#include "main/app.hpp"
#include "main/main.hpp"

namespace game::optionsMenu {

namespace {
engine::GroupRef popup;
// The hold the popup takes on the scene under it; it ends by itself when the scene is left.
const char* const kHold = "pause";
// Under the quit button, on the card's lower border.
constexpr double kStandingY = 868;
constexpr double kStandingSize = 50;
} // namespace

void initialize(const engine::GroupRef& parent, const std::optional<popupParts::Standing>& standing) {
    close(); // one pause popup at a time
    // A tap outside the buttons (frame and title included) closes it, silently.
    popup = popupParts::build(parent, [] { close(); });
    popup->name = "optionsMenu";
    rt().suspend(kHold, engine::HoldScope::Scene);
    popupParts::image(popup, "pause.png", 434, 170, popupParts::kTitleY)->name = "title";
    popupParts::button(popup, "resume.png", popupParts::kUpperY, [] { close(); });
    popupParts::button(popup, "restart.png", popupParts::kMiddleY, [] { changeScene("scene_clean"); });
    popupParts::button(popup, "quit.png", popupParts::kLowerY, [] { changeScene("scene_map"); });
    if (standing) popupParts::standing(popup, *standing, kStandingY, kStandingSize);
}

void close() {
    if (!popup) return;
    const engine::GroupRef closing = std::move(popup);
    popup = nullptr;
    if (closing->isRemoved()) return; // gone with its scene already, and the hold with it
    rt().resume(kHold);
    dispatch("options_closed");
    closing->removeSelf();
}

engine::GroupRef group() {
    return popup && !popup->isRemoved() ? popup : nullptr;
}

} // namespace game::optionsMenu

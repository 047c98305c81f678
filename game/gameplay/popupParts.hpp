#pragma once
// The look the win, pause and lose popups share: a darkened screen, the frame, a title and
// buttons, all inside one group in the caller's scene group.

#include "engine/DisplayObject.hpp"

#include <functional>
#include <optional>
#include <string>

namespace game::popupParts {

inline constexpr double kTitleY = 210.16; // 0.185 of the height
inline constexpr double kUpperY = 397.6;  // 0.35
inline constexpr double kMiddleY = 568;   // 0.5
inline constexpr double kLowerY = 738.4;  // 0.65

// Where the player stands in a game with a goal: "31 of 50", under a caption ("SCORE").
struct Standing {
    long long score = 0;
    long long goal = 0;
    std::string caption = "SCORE";
    std::string text() const;
};

// A group in the parent with the backdrop (black, alpha 0.5, every touch swallowed; a tap
// on it runs onBackdropTap, or does nothing) and the frame.
engine::GroupRef build(const engine::GroupRef& parent, std::function<void()> onBackdropTap = {});
// Whether an object of a scene's view is one of these popups (or the gallery): what the game
// draws later goes beneath them.
bool isPopup(const engine::DisplayObject& object);
// Marks a group built elsewhere as a popup.
void markPopup(engine::DisplayObject& object);
// An image from "assets/images/buttons/" centred on (384, y); it takes no input.
engine::ImageRef image(const engine::GroupRef& popup, const std::string& file, double w, double h, double y);
// The standing written on the card in the counters' red, centred on y: the caption above the
// numbers, at size (the numbers) and 0.55 of it (the caption). The numbers' text is named
// "standing", the caption's "standing_caption".
void standing(const engine::GroupRef& popup, const Standing& s, double y, double size);
// A button: a tap dispatches "button_sound", runs the action and is consumed.
engine::ImageRef button(const engine::GroupRef& popup, const std::string& file, double y,
                        std::function<void()> action);

} // namespace game::popupParts

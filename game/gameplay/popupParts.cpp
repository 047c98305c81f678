/*
 * Builds the common body of a popup as one group and keeps no state of its own. build lays the
 * half-black backdrop first and the frame over it, so whatever image, button and standing add
 * afterwards is drawn above both, in call order. Input that no button consumes ends at the
 * backdrop, and a property on the group lets isPopup tell it from other objects in a view.
 */
#include "gameplay/popupParts.hpp"

#include "main/app.hpp"
#include "utility/factory.hpp"

namespace game::popupParts {

namespace {
const char* const kPopupProp = "popup";
}

bool isPopup(const engine::DisplayObject& object) {
    // The presence of the key is the mark; its value is not read, and a removed popup no longer
    // counts.
    return !object.isRemoved() && object.props.count(kPopupProp) != 0;
}

void markPopup(engine::DisplayObject& object) {
    object.props[kPopupProp] = true;
}

engine::GroupRef build(const engine::GroupRef& parent, std::function<void()> onBackdropTap) {
    auto& d = rt().display();
    auto group = d.newGroup(parent);
    markPopup(*group);
    auto backdrop = d.newRect(group, 384, 568, 768, 1136);
    backdrop->name = "backdrop";
    backdrop->setFillColor(0, 0, 0, 0.5);
    backdrop->addEventListener("touch", engine::makeHandler([](const engine::Event&) { return true; }));
    backdrop->addEventListener("tap",
                               engine::makeHandler([tap = std::move(onBackdropTap)](const engine::Event&) {
                                   // An empty function is allowed: the tap is then consumed with
                                   // no other effect.
                                   if (tap) tap();
                                   return true;
                               }));
    image(group, "popupframe.png", 750, 754, kMiddleY)->name = "frame";
    // No banner beside the popup while it is up: a tap meant for it must never open an ad.
    dispatch("coverAd", {{"target", engine::ObjectRef(group)}});
    return group;
}

engine::ImageRef image(const engine::GroupRef& popup, const std::string& file, double w, double h, double y) {
    auto img = rt().display().newImageRect(popup, "assets/images/buttons/" + file, w, h);
    img->setPosition(384, y);
    return img;
}

std::string Standing::text() const {
    return std::to_string(score) + " of " + std::to_string(goal);
}

void standing(const engine::GroupRef& popup, const Standing& s, double y, double size) {
    const double captionSize = size * 0.55;
    auto caption = factory::forgeShadowText(s.caption, "main", captionSize);
    caption->name = "standing_caption";
    // With size 50 the caption's size is 27.5 and it sits 25 + 15.125 = 40.125 above the numbers,
    // so y 868 puts it at 827.875.
    caption->setPosition(384, y - size * 0.5 - captionSize * 0.55);
    popup->insert(caption);
    auto numbers = factory::forgeShadowText(s.text(), "main", size);
    numbers->name = "standing";
    numbers->setFillColor({1, 0, 0, 1});
    numbers->setPosition(384, y);
    popup->insert(numbers);
}

engine::ImageRef button(const engine::GroupRef& popup, const std::string& file, double y,
                        std::function<void()> action) {
    auto img = image(popup, file, 224, 110, y);
    // The name is the file name up to its first dot: "quit.png" gives "quit".
    img->name = file.substr(0, file.find('.'));
    img->addEventListener("tap", engine::makeHandler([action = std::move(action)](const engine::Event&) {
                              dispatch("button_sound");
                              action();
                              return true;
                          }));
    return img;
}

} // namespace game::popupParts

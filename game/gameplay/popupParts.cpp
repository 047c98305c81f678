/*
 * Makes the pieces from which the popups are put together. build() comes first, returning a marked
 * group with backdrop and frame, and callers then add pictures and buttons to that group, which
 * places them above the frame.
 */
#include "gameplay/popupParts.hpp"

#include "main/app.hpp"

namespace game::popupParts {

namespace {
const char* const kPopupProp = "popup";
}

bool isPopup(const engine::DisplayObject& object) {
    // The presence of the property is what counts; its value is not read.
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
                                   // An empty callback is allowed, and the tap is consumed either
                                   // way.
                                   if (tap) tap();
                                   return true;
                               }));
    image(group, "popupframe.png", 750, 754, kMiddleY)->name = "frame";
    return group;
}

engine::ImageRef image(const engine::GroupRef& popup, const std::string& file, double w, double h, double y) {
    auto img = rt().display().newImageRect(popup, "assets/images/buttons/" + file, w, h);
    img->setPosition(384, y);
    return img;
}

engine::ImageRef button(const engine::GroupRef& popup, const std::string& file, double y,
                        std::function<void()> action) {
    auto img = image(popup, file, 224, 110, y);
    // The name is the file name up to its first dot, so "restart.png" gives "restart".
    img->name = file.substr(0, file.find('.'));
    img->addEventListener("tap", engine::makeHandler([action = std::move(action)](const engine::Event&) {
                              dispatch("button_sound");
                              // Unlike the backdrop's callback, the action is called unchecked and
                              // must not be empty.
                              action();
                              return true;
                          }));
    return img;
}

} // namespace game::popupParts

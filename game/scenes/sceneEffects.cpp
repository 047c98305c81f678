/*
 * Small visual helpers for scenes: a pulsing object, a red counter, and a hint bubble with a
 * bobbing arrow. The endless motions are tweens that start the next one on completion, under the
 * caller's tag and with only a weak hold on the object. Counters and hints are placed beneath an
 * open popup, so they never draw over it.
 */
#include "scenes/sceneEffects.hpp"

#include "config/sharedGeometry.hpp"
#include "gameplay/popupParts.hpp"
#include "main/app.hpp"
#include "main/globals.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game::sceneEffects {

namespace {

// Each finished tween starts the next with the two scales swapped. From pulse() that is 600 ms
// down to 0.85, 600 ms back to 1, and so on until the object is gone.
void scaleTo(const std::weak_ptr<engine::DisplayObject>& w, const std::string& tag, double s, double next) {
    auto o = w.lock();
    if (!o) return;
    rt().tweens().to(
        o, {.xScale = s, .yScale = s},
        {.time = 600, .tag = tag, .onComplete = [w, tag, next, s] { scaleTo(w, tag, next, s); }});
}

constexpr double kHintTextSize = 40;
constexpr double kHintLineStep = 46;
constexpr double kHintPadX = 48, kHintPadY = 34;
constexpr double kHintLeastWidth = 200;
constexpr double kHintBob = 12, kHintBobMs = 450;

// The arrow's bob: out towards its target and back, for as long as it lives.
void bob(const std::weak_ptr<engine::DisplayObject>& w, const std::string& tag, engine::Vec2 home,
         engine::Vec2 out, bool outward) {
    // The chain ends here once the arrow no longer exists. Otherwise each leg takes 450 ms and
    // hands on the opposite direction.
    auto o = w.lock();
    if (!o) return;
    const engine::Vec2 to = outward ? out : home;
    rt().tweens().to(o, {.x = to.x, .y = to.y},
                     {.time = kHintBobMs, .tag = tag, .onComplete = [w, tag, home, out, outward] {
                          bob(w, tag, home, out, !outward);
                      }});
}

} // namespace

void pulse(const engine::ObjectRef& object, const std::string& tag) {
    scaleTo(object, tag, 0.85, 1);
}

// Children later in the group draw on top, so the object goes just under the lowest popup. It may
// already be in the view or be new to it.
void addBelowPopups(const engine::GroupRef& view, const engine::ObjectRef& object) {
    if (!view || !object) return;
    const auto& children = view->children();
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i] != object && popupParts::isPopup(*children[i])) {
            // Moving an object that sits below the popup shifts the popup's place down by one.
            const int at = view->indexOf(*object);
            // With the popup at 5 and the object at 2, taking the object out moves the popup to 4,
            // so 4 is the place right below it. An object at 7, or not in the view (-1), goes in
            // at 5.
            view->insertAt(at >= 0 && static_cast<size_t>(at) < i ? i - 1 : i, object);
            return;
        }
    }
    view->insert(object);
}

// `text` is the caller's own reference: the old counter is removed and the reference then points
// to the new one. An empty reference is fine for the first call.
void replaceCounter(engine::TextRef& text, const engine::GroupRef& view, const std::string& value, double x,
                    double y, const std::string& name, double fontSize) {
    if (text) text->removeSelf();
    text = rt().display().newText(view, value, x, y, DIGITAL_FONT, fontSize);
    addBelowPopups(view, text);
    text->name = name;
    text->setFillColor(1, 0, 0);
}

engine::GroupRef hint(const engine::GroupRef& view, const std::vector<std::string>& lines,
                      engine::Vec2 bubble, engine::Vec2 arrow, double turn, const std::string& tag) {
    auto& d = rt().display();
    auto group = d.newGroup(view);
    group->name = "hint";
    addBelowPopups(view, group);

    // Made before the texts so that they draw over it; its final size has to wait until the widest
    // line is known.
    auto plate = d.newImageRect(group, "assets/images/buttons/hint_bubble.png",
                                geometry::kHintBubbleSize.width, geometry::kHintBubbleSize.height);
    plate->name = "hint_bubble";
    // The plate is this plus 96 wide, but at least 200: a widest line of 90 gives 200, one of 300
    // gives 396. Two lines ask for a height of 92 + 68 - 8 = 152, unless the art is taller.
    double widest = 0;
    // Centres the lines on the bubble: three lines at y 300 start at 254 and follow at 300 and
    // 346.
    const double top = bubble.y - kHintLineStep * (static_cast<double>(lines.size()) - 1) / 2;
    for (size_t i = 0; i < lines.size(); ++i) {
        auto text = d.newText(group, lines[i], bubble.x, top + kHintLineStep * static_cast<double>(i),
                              MAIN_FONT, kHintTextSize);
        text->name = "hint_text";
        text->setFillColor(0.16, 0.11, 0.24);
        widest = std::max(widest, text->width());
    }
    // The bubble's art stretched round the text (its rounded ends stay round enough).
    plate->setSize(std::max(kHintLeastWidth, widest + 2 * kHintPadX),
                   std::max(geometry::kHintBubbleSize.height,
                            kHintLineStep * static_cast<double>(lines.size()) + 2 * kHintPadY - 8));
    plate->setPosition(bubble.x, bubble.y + 4);

    auto pointer = d.newImageRect(group, "assets/images/buttons/hint_arrow.png",
                                  geometry::kHintArrowSize.width, geometry::kHintArrowSize.height);
    pointer->name = "hint_arrow";
    pointer->setPosition(arrow.x, arrow.y);
    pointer->rotation = turn;
    // Down the screen turned by `turn`: the way the arrow points.
    const double a = turn * std::numbers::pi / 180;
    // With y growing downwards, a turn of 0 puts this point 12 below the arrow, and a turn of 90
    // puts it 12 to the left.
    const engine::Vec2 out{arrow.x - std::sin(a) * kHintBob, arrow.y + std::cos(a) * kHintBob};
    bob(pointer, tag, arrow, out, true);
    return group;
}

} // namespace game::sceneEffects

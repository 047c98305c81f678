/*
 * Shared drawing helpers: an endless pulse, and counters that are rebuilt on each change yet stay
 * under open popups.
 */
#include "scenes/sceneEffects.hpp"

#include "gameplay/popupParts.hpp"
#include "main/app.hpp"
#include "main/globals.hpp"

namespace game::sceneEffects {

namespace {

// Each finished tween starts the next with s and next swapped: 0.85 then 1, then 0.85 again. The
// chain ends when the weak handle no longer locks.
void scaleTo(const std::weak_ptr<engine::DisplayObject>& w, const std::string& tag, double s, double next) {
    auto o = w.lock();
    if (!o) return;
    rt().tweens().to(
        o, {.xScale = s, .yScale = s},
        {.time = 600, .tag = tag, .onComplete = [w, tag, next, s] { scaleTo(w, tag, next, s); }});
}

} // namespace

void pulse(const engine::ObjectRef& object, const std::string& tag) {
    scaleTo(object, tag, 0.85, 1);
}

void addBelowPopups(const engine::GroupRef& view, const engine::ObjectRef& object) {
    if (!view || !object) return;
    const auto& children = view->children();
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i] != object && popupParts::isPopup(*children[i])) {
            // Moving an object that sits below the popup shifts the popup's place down by one.
            const int at = view->indexOf(*object);
            // With the object at 0 and the popup at 2, it goes in at 1; if it is above the popup
            // or not in the view, 2 stands.
            view->insertAt(at >= 0 && static_cast<size_t>(at) < i ? i - 1 : i, object);
            return;
        }
    }
    view->insert(object);
}

void replaceCounter(engine::TextRef& text, const engine::GroupRef& view, const std::string& value, double x,
                    double y, const std::string& name, double fontSize) {
    if (text) text->removeSelf();
    text = rt().display().newText(view, value, x, y, DIGITAL_FONT, fontSize);
    // newText was given the view as parent, so this call is what puts the text beneath an open
    // popup.
    addBelowPopups(view, text);
    text->name = name;
    text->setFillColor(1, 0, 0);
}

} // namespace game::sceneEffects

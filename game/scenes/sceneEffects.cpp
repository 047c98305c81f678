#include "scenes/sceneEffects.hpp"

#include "main/app.hpp"
#include "main/globals.hpp"

namespace game::sceneEffects {

namespace {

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

void replaceCounter(engine::TextRef& text, const engine::GroupRef& view, const std::string& value, double x,
                    double y, const std::string& name, double fontSize) {
    if (text) text->removeSelf();
    text = rt().display().newText(view, value, x, y, DIGITAL_FONT, fontSize);
    text->name = name;
    text->setFillColor(1, 0, 0);
}

} // namespace game::sceneEffects

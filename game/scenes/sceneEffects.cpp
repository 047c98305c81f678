#include "scenes/sceneEffects.hpp"

#include "main/app.hpp"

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

} // namespace game::sceneEffects

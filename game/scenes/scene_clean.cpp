#include "scenes/scene_clean.hpp"

#include "engine/Console.hpp"
#include "main/app.hpp"
#include "main/globals.hpp"
#include "main/main.hpp"

namespace game {

namespace {

// Enters the target, or the map when there is no such scene: an empty hand-off scene would leave
// the player in front of a blank screen with nothing to touch. A hand-off to itself would only
// repeat, so it goes to the map too.
void enterTarget() {
    constexpr const char* kFallbackScene = scene_clean::kFallbackScene;
    const std::string target = TARGET_SCENE;
    if (target != kFallbackScene && (target == "scene_clean" || !rt().scenes().hasScene(sceneId(target)))) {
        engine::console::print("SCENE NOT FOUND: " + sceneId(target) + " (back to " +
                               sceneId(kFallbackScene) + ")");
        changeScene(kFallbackScene);
        return;
    }
    changeScene(target);
}

} // namespace

void scene_clean::show(const engine::Fields&) {
    timer_ = rt().timers().performWithDelay(kHandOffDelayMs, enterTarget, 1, kTag);
}

// A hand-off cut short by another change must not fire later.
void scene_clean::destroy() {
    rt().timers().cancel(timer_);
}

} // namespace game

#include "scenes/scene_clean.hpp"

#include "main/app.hpp"
#include "main/globals.hpp"
#include "main/main.hpp"

namespace game {

void scene_clean::show(const engine::Fields&) {
    timer_ = rt().timers().performWithDelay(
        kHandOffDelayMs, [] { changeScene(TARGET_SCENE); }, 1, kTag);
}

// A hand-off cut short by another change must not fire later.
void scene_clean::destroy() {
    rt().timers().cancel(timer_);
}

} // namespace game

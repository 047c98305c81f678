#include "main/main.hpp"

#include "main/app.hpp"

#include <optional>

namespace game {

namespace {

// Scene-change counter: changes of the current scene, leaving out the hand-off scene; every
// fourth asks for an interstitial.
struct Counter {
    int count = 0;
    std::optional<std::string> lastSeen;
} counter;

void countSceneChanges(const engine::Event&) {
    const std::string& current = rt().scenes().currentSceneName();
    // The first scene is entered at the first frame's scene step: before it there is nothing.
    if (current.empty()) return;
    if (counter.lastSeen && *counter.lastSeen == current) return;
    if (current != sceneId("scene_clean")) {
        counter.count += 1;
        if (counter.count >= 4) {
            counter.count = 0;
            ShowAds();
        }
    }
    counter.lastSeen = current;
}

} // namespace

std::string sceneId(const std::string& sceneName) {
    return "scenes." + sceneName;
}

bool changeScene(const std::string& sceneName, engine::Fields params, engine::Effect effect) {
    return rt().scenes().gotoScene(sceneId(sceneName), effect, std::move(params));
}

void ShowAds() {
    dispatch("showInterstitial");
}

int sceneCounter::count() {
    return counter.count;
}

void sceneCounter::start() {
    counter = Counter{};
    rt().bus().addEventListener("enterFrame", engine::makeListener(countSceneChanges));
}

} // namespace game

#pragma once
// Start-up, scene changes, the hand-off scene's target and the interstitial trigger.

#include "engine/Runtime.hpp"
#include "engine/Scene.hpp"

#include <string>

namespace game {

// Runs the start-up sequence on the given runtime and enters the main menu (at the next
// frame's scene step).
void startup(engine::Runtime& runtime);

// Goes to "scenes." + sceneName. An unknown scene writes one console line and the game stays
// where it is. Returns whether the change was accepted.
bool changeScene(const std::string& sceneName, engine::Fields params = {},
                 engine::Effect effect = engine::Effect::None);

// Asks the ad waterfall for an interstitial ("showInterstitial").
void ShowAds();

// The scene manager's name for a bare scene name.
std::string sceneId(const std::string& sceneName);

namespace sceneCounter {
// Changes counted since the last interstitial request.
int count();
} // namespace sceneCounter

} // namespace game

#pragma once
// The shell's services for scenes and popups: scene changes, the hand-off scene's target and
// the interstitial trigger. Start-up, which wires everything together, is main/startup.hpp.

#include "engine/Runtime.hpp"
#include "engine/Scene.hpp"

#include <string>

namespace game {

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
// Starts counting afresh on the per-frame tick of the installed runtime.
void start();
} // namespace sceneCounter

} // namespace game

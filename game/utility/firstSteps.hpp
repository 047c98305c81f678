#pragma once
// First steps: the short hints a new player sees (the map's "tap your egg", the claw's goal),
// each shown until the player has done what it says once. What has been done is kept beside the
// player record in a small file of its own, "hints.json" ({"tap_token": true, ...}), so that the
// record's format stays as it is. A file that cannot be read or decoded gets one console line
// and counts as nothing done: the hints show again, and nothing else depends on them.

#include <string>

namespace game::firstSteps {

inline constexpr const char* kFile = "hints.json";

enum class Step {
    TapToken, // the map's token tapped (the wheel opened)
    WinClaw,  // a claw game won: three eggs down the chute
};

// The step's key in the file.
std::string key(Step step);
// Whether the step's hint is still to show (the player has not done it yet).
bool pending(Step step);
// Notes the step done and saves the file at once (one console line when it cannot be saved).
void markDone(Step step);

} // namespace game::firstSteps

#pragma once
// Frame-by-frame animations made of numbered image files ("coin1.png", "coin2.png", ...).
//
// Every frame image is loaded once, when the animation is set up, and kept hidden; playing
// only switches which frame is visible, one timed step per frame. A finite animation
// announces its end on the bus as "end_" + its name, with `target` holding the animation
// (an opaque value carrying an AnimationRef).

#include "engine/DisplayObject.hpp"
#include "engine/Timer.hpp"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace game::animation {

struct Animation {
    std::vector<engine::ImageRef> frames; // in playing order; a bounce cycle holds its return frames too
    int numFrames = 0;                    // frames in one cycle: N, or 2N - 2 for "bounce"
    double width = 0, height = 0;         // size of every frame
    double totalDelay = 0;                // ms for one whole cycle
    int loopCount = 0;                    // cycles to play; -1, 0: for ever
    std::string name = "animation";
    engine::GroupRef group; // holds every frame; its position is the centre of its content
    int currentFrame = 0;   // 1-based number of the frame on screen, 0 when none
    int currentLoop = 1;    // 1-based number of the cycle being played
    bool active = false;
    engine::TimerId handle = 0; // the pending frame step, 0 when none
    std::string tag;            // carried by the frame steps' timers, so a scene can hold them
};
using AnimationRef = std::shared_ptr<Animation>;

// A fresh animation with no frames.
AnimationRef newAnimation();

// Loads the frames named by the spec's "filename" prefix, sizes and hides them, and sets up
// the group at ("xPos", "yPos"). The caller inserts `group` into a parent. The spec is
// expected to be valid (the factory checks it): at least one frame, two for "bounce".
void initialize(Animation& anim, const nlohmann::json& spec);

// Starts the frame steps from the frame after `currentFrame`. Does nothing while the
// animation already plays, or when it has no frames. With a tag, the steps' timers carry it
// (the scene that plays it holds and cancels them with its other timers).
void play(const AnimationRef& anim, const std::string& tag = {});

// Cancels the pending step, hides every frame and rewinds to frame 1 of cycle 1.
void stop(Animation& anim);

// The animation carried by an end event's `target`, or null.
AnimationRef fromValue(const engine::Value& v);

} // namespace game::animation

#pragma once
// Turns SDL mouse and touch-screen events into the engine's touches, in design units.
//
// The left mouse button is the finger: press, drag and release become began, moved and
// ended. On a touch screen the first finger down is the touch; other fingers are ignored
// until it lifts (multi-touch is off). Mouse events that SDL synthesises from fingers are
// ignored, so a touch screen never counts twice. Losing the window's focus in the middle of
// a touch cancels it. Whether a touch is also a tap is the engine's rule (see Input.hpp).
//
// Window points map to design units by the same stretch the renderer uses: each axis by
// its own factor, no letterbox.

#include "engine/Input.hpp"

#include <SDL.h>

#include <functional>
#include <optional>

namespace engine::platform {

class InputMapper {
public:
    InputMapper(Input& input, double contentWidth, double contentHeight)
        : input_(input), contentWidth_(contentWidth), contentHeight_(contentHeight) {}

    // Handles one event, given the window's size in points; returns whether it was input.
    bool handle(const SDL_Event& e, int windowWidth, int windowHeight);

    // Called with every touch queued (for --trace-input).
    std::function<void(Phase, double, double)> trace;

private:
    void send(Phase p, double x, double y);
    Input& input_;
    double contentWidth_, contentHeight_;
    bool mouseDown_ = false;
    std::optional<SDL_FingerID> finger_;
    double lastX_ = 0, lastY_ = 0;
};

} // namespace engine::platform

#pragma once
// Turns SDL mouse and touch-screen events into the engine's touches, in design units.
//
// The left mouse button is the finger: press, drag and release become began, moved and
// ended. On a touch screen the first finger down is the touch; other fingers are ignored
// until it lifts (multi-touch is off). Mouse events that SDL synthesises from fingers are
// ignored, so a touch screen never counts twice. Losing the window's focus in the middle of
// a touch cancels it. Whether a touch is also a tap is the engine's rule (see Input.hpp).
//
// Window points map to design units through the view the window shows the design space in
// (with bars beside it, or stretched over the whole window): the same mapping the picture
// uses, so a touch lands on what is shown under it. Touches on the bars land outside the
// design space.

#include "engine/Input.hpp"

#include <SDL.h>

#include <functional>
#include <optional>

namespace engine::platform {

// Where the design space is shown in a window, in points, and the window's own size.
struct ViewInWindow {
    double x = 0, y = 0, w = 1, h = 1;
    double windowW = 1, windowH = 1;
};

class InputMapper {
public:
    InputMapper(Input& input, double contentWidth, double contentHeight)
        : input_(input), contentWidth_(contentWidth), contentHeight_(contentHeight) {}

    // Handles one event, given where the design space is shown; returns whether it was input.
    bool handle(const SDL_Event& e, const ViewInWindow& view);
    // The same for a design space stretched over the whole window.
    bool handle(const SDL_Event& e, int windowWidth, int windowHeight) {
        return handle(e,
                      ViewInWindow{0, 0, static_cast<double>(windowWidth), static_cast<double>(windowHeight),
                                   static_cast<double>(windowWidth), static_cast<double>(windowHeight)});
    }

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

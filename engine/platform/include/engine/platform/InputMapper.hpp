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
// (at one scale, the scene's backdrop carried on around it, or stretched over the whole
// window): the same mapping the picture uses, so a touch lands on what is shown under it.
// Touches beside the design land outside the design space.
// Keys and game controllers become the engine's keys (Input::key), by name: a keyboard key
// by SDL's name in lower case ("escape", "space", "return", "left", "left shift", "z", "/");
// a controller button as "pad " and SDL's button name ("pad a", "pad back", "pad
// leftshoulder", "pad dpleft"); the left stick, past a dead zone, as "pad left", "pad right",
// "pad up" and "pad down". Key repeats are dropped: a key is down until it is let go. F11
// stays with the window. Controllers are opened as they are plugged in.

#include "engine/Input.hpp"

#include <SDL.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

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

    // The engine's name of a keyboard key, or "" for keys the game never sees.
    static std::string keyName(SDL_Keycode key);
    // How far the stick must lean (of 32767) to press, and back within to let go.
    static constexpr int kStickPress = 16000, kStickRelease = 12000;

private:
    void send(Phase p, double x, double y);
    void stick(SDL_JoystickID pad, bool horizontal, int value);
    struct CloseController {
        void operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); }
    };
    std::map<SDL_JoystickID, std::unique_ptr<SDL_GameController, CloseController>> controllers_;
    // Per controller and axis: -1, 0 or 1, the stick direction held.
    std::map<std::pair<SDL_JoystickID, bool>, int> stickHeld_;
    Input& input_;
    double contentWidth_, contentHeight_;
    bool mouseDown_ = false;
    std::optional<SDL_FingerID> finger_;
    double lastX_ = 0, lastY_ = 0;
};

} // namespace engine::platform

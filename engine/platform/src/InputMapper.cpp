/*
 * Turns SDL events into the engine's input: touches in the design space's units, and named key
 * presses and releases. The mouse and a finger share a single touch; mouseDown_ and finger_ keep
 * one from starting while the other is held. Touches leave through send, which remembers the last
 * position so that a lost focus can cancel the touch there. The result of handle says whether the
 * event was taken, which includes events it swallows without passing on.
 */
#include "engine/platform/InputMapper.hpp"

#include <cctype>

namespace engine::platform {

std::string InputMapper::keyName(SDL_Keycode key) {
    // An empty name makes handle return false, which leaves F11 to the caller.
    if (key == SDLK_F11 || key == SDLK_UNKNOWN) return {};
    std::string name = SDL_GetKeyName(key);
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// Makes a stick axis act as two keys. Between kStickRelease and kStickPress the held direction
// stays, so a stick trembling near one threshold does not chatter. A jump from full left to full
// right releases "pad left" before it presses "pad right".
void InputMapper::stick(SDL_JoystickID pad, bool horizontal, int value) {
    int& held = stickHeld_[{pad, horizontal}];
    int now = held;
    if (value <= -kStickPress)
        now = -1;
    else if (value >= kStickPress)
        now = 1;
    else if (value > -kStickRelease && value < kStickRelease)
        now = 0;
    if (now == held) return;
    const char* names[2][2] = {{"pad up", "pad down"}, {"pad left", "pad right"}};
    if (held != 0) input_.key(names[horizontal][held > 0], false);
    if (now != 0) input_.key(names[horizontal][now > 0], true);
    held = now;
}

void InputMapper::send(Phase p, double x, double y) {
    lastX_ = x;
    lastY_ = y;
    input_.touch(p, x, y);
    if (trace) trace(p, x, y);
}

bool InputMapper::handle(const SDL_Event& e, const ViewInWindow& view) {
    const double vw = view.w > 0 ? view.w : 1, vh = view.h > 0 ? view.h : 1;
    // With a design width of 320 and a view 640 points wide starting at 100, px 420 gives (420 -
    // 100) * 320 / 640 = 160. Points on the bars fall outside the design space and are not
    // clamped.
    auto fromPoints = [&](double px, double py, double& x, double& y) {
        x = (px - view.x) * contentWidth_ / vw;
        y = (py - view.y) * contentHeight_ / vh;
    };
    auto fromWindow = [&](int px, int py, double& x, double& y) { fromPoints(px, py, x, y); };
    // Fingers come normalised to the window (0 to 1 on each axis).
    auto fromFinger = [&](double& x, double& y) {
        fromPoints(e.tfinger.x * view.windowW, e.tfinger.y * view.windowH, x, y);
    };
    double x = 0, y = 0;
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        // SDL can also report touches as mouse events under SDL_TOUCH_MOUSEID; taking them would
        // count a finger twice.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
        if (mouseDown_ || finger_) return true;
        mouseDown_ = true;
        fromWindow(e.button.x, e.button.y, x, y);
        send(Phase::Began, x, y);
        return true;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return false;
        fromWindow(e.motion.x, e.motion.y, x, y);
        send(Phase::Moved, x, y);
        return true;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_)
            return false;
        mouseDown_ = false;
        fromWindow(e.button.x, e.button.y, x, y);
        send(Phase::Ended, x, y);
        return true;
    case SDL_FINGERDOWN:
        if (finger_ || mouseDown_) return true;
        finger_ = e.tfinger.fingerId;
        fromFinger(x, y);
        send(Phase::Began, x, y);
        return true;
    case SDL_FINGERMOTION:
        if (!finger_ || *finger_ != e.tfinger.fingerId) return true;
        fromFinger(x, y);
        send(Phase::Moved, x, y);
        return true;
    case SDL_FINGERUP:
        if (!finger_ || *finger_ != e.tfinger.fingerId) return true;
        finger_.reset();
        fromFinger(x, y);
        send(Phase::Ended, x, y);
        return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const std::string name = keyName(e.key.keysym.sym);
        if (name.empty()) return false;
        // Key repeats are taken but not passed on, so a held key is one press.
        if (!e.key.repeat) input_.key(name, e.type == SDL_KEYDOWN);
        return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // Here which is a device index, but the removal, button and axis events carry the instance
        // ID, so the controller is stored under that.
        if (SDL_IsGameController(e.cdevice.which)) {
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which))
                controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))].reset(c);
        }
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        controllers_.erase(e.cdevice.which);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const char* name =
            SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button));
        if (name) input_.key(std::string("pad ") + name, e.type == SDL_CONTROLLERBUTTONDOWN);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION:
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
            stick(e.caxis.which, e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX, e.caxis.value);
        return true;
    case SDL_WINDOWEVENT:
        // The release may never reach this window, so the touch ends here; a later button or
        // finger up then finds nothing held.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && (mouseDown_ || finger_)) {
            mouseDown_ = false;
            finger_.reset();
            send(Phase::Cancelled, lastX_, lastY_);
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace engine::platform

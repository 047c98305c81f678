#include "engine/platform/InputMapper.hpp"

namespace engine::platform {

void InputMapper::send(Phase p, double x, double y) {
    lastX_ = x;
    lastY_ = y;
    input_.touch(p, x, y);
    if (trace) trace(p, x, y);
}

bool InputMapper::handle(const SDL_Event& e, const ViewInWindow& view) {
    const double vw = view.w > 0 ? view.w : 1, vh = view.h > 0 ? view.h : 1;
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
    case SDL_WINDOWEVENT:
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

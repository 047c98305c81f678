/*
 * Planning calls append whole frames to a queue, each a list of touches that may be empty. feed()
 * plays one frame per call and notes whether the finger is down and where, which drop() needs to
 * end a held touch.
 */
#include "Hands.hpp"

namespace bot {

using engine::Phase;

void Hands::tap(double x, double y) {
    frames_.push_back({{Phase::Began, x, y}, {Phase::Ended, x, y}});
}

void Hands::press(double x, double y) {
    frames_.push_back({{Phase::Began, x, y}});
}

void Hands::moveTo(double x, double y) {
    frames_.push_back({{Phase::Moved, x, y}});
}

void Hands::release(double x, double y) {
    frames_.push_back({{Phase::Ended, x, y}});
}

// A path of three points takes four frames: press, two moves, then a release that repeats the last
// point.
void Hands::swipe(const std::vector<engine::Vec2>& path) {
    if (path.empty()) return;
    press(path.front().x, path.front().y);
    for (size_t i = 1; i < path.size(); ++i)
        moveTo(path[i].x, path[i].y);
    release(path.back().x, path.back().y);
}

void Hands::wait(int frames) {
    for (int i = 0; i < frames; ++i)
        frames_.emplace_back();
}

void Hands::feed(engine::Input& input) {
    if (frames_.empty()) return;
    // A waiting frame holds no touches, so down_ keeps its value and a press stays held through
    // it.
    for (const Touch& t : frames_.front()) {
        input.touch(t.phase, t.x, t.y);
        down_ = t.phase == Phase::Began || t.phase == Phase::Moved;
        lastX_ = t.x;
        lastY_ = t.y;
    }
    frames_.pop_front();
}

void Hands::drop(engine::Input& input) {
    frames_.clear();
    if (down_) input.touch(Phase::Ended, lastX_, lastY_);
    down_ = false;
}

} // namespace bot

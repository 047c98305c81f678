#pragma once
// The bot's finger: touches planned frame by frame and fed to the game's input queue before
// each frame, the same way an --input file or the window's mouse feeds it.

#include "engine/Input.hpp"

#include <deque>
#include <vector>

namespace bot {

class Hands {
public:
    struct Touch {
        engine::Phase phase;
        double x, y;
    };

    // Each call plans its touches after everything already planned.
    void tap(double x, double y);
    void press(double x, double y);
    void moveTo(double x, double y);
    void release(double x, double y);
    // Down at the first point, one move per frame through the others, up at the last.
    void swipe(const std::vector<engine::Vec2>& path);
    // Frames with no touch.
    void wait(int frames);

    bool busy() const { return !frames_.empty(); }
    // Queues this frame's touches; call once before every frame.
    void feed(engine::Input& input);
    // Drops the plan (the screen changed under it); a touch left down is let go.
    void drop(engine::Input& input);
    bool down() const { return down_; }

private:
    std::deque<std::vector<Touch>> frames_;
    bool down_ = false; // after everything already fed
    double lastX_ = 0, lastY_ = 0;
};

} // namespace bot

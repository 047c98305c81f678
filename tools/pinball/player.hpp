#pragma once
// Scripted pinball players: they play the real scene only through touches on its flipper
// buttons, as a person would. The flipping player presses the flipper on the ball's side when
// the ball is about to reach it and lets go a little later, with a person's spread in timing
// drawn from its own seed. The reacting player judges from the ball it sees that it will be in
// the flippers' reach a quarter of a second on, and its press comes 100 to 200 ms after that
// judgement, as a person's does. The mashing player presses a button at random moments without
// looking; the launching player shoots each ball and never touches the flippers again. The late
// player plays as the flipping one does, but on the screen as it was some frames ago: it sees
// the table 150 to 300 ms late (drawn once per game), as a person whose eyes and hand are slow.
// The late player who has learnt its lateness looks that much further ahead of the ball.

#include "engine/Runtime.hpp"

#include <cstdint>
#include <deque>
#include <functional>
#include <random>

namespace game {
class scene_pinball;
}

namespace pinballPlayer {

enum class Style { Flipping, Reacting, Mashing, LaunchOnly, Late, LateLearnt };

// How late the late player sees the table, in ms; its lateness in a game is drawn from it.
struct Lateness {
    double minMs = 150, maxMs = 300;
};

class ScriptedPlayer {
public:
    ScriptedPlayer(engine::Runtime& runtime, Style style, std::uint32_t seed, Lateness late = {});
    // Queues this frame's touches; call before Runtime::frame().
    void beforeFrame();
    // Lets go of a held button (the touch ends).
    void letGo();
    // How many frames late this player sees the table (0 but for the late player).
    int framesLate() const { return framesLate_; }

private:
    // The ball as the player takes it in from one frame of the screen.
    struct BallView {
        bool inPlay = false;
        double x = 0, y = 0;
        engine::Vec2 v;
    };
    BallView look() const;
    bool seesLate() const { return style_ == Style::Late || style_ == Style::LateLearnt; }
    game::scene_pinball* scene() const;
    void press(int side);
    engine::Vec2 buttonCentre(int side) const;

    engine::Runtime& rt_;
    Style style_;
    std::mt19937 rng_;
    int touching_ = -1; // the side held, or -1
    int held_ = 0, holdFrames_ = 0, cooldown_ = 0;
    // The reacting player's press to come: frames until it, and the side it was meant for.
    int reactIn_ = -1, reactSide_ = 0;
    double lookaheadS_ = 0.15, zoneTop_ = 890;
    int framesLate_ = 0;
    std::deque<BallView> seen_; // the screens seen, newest first
};

struct GameResult {
    int framesLate = 0; // how late the player saw the table
    int score = 0;
    bool won = false;
    bool finished = false;    // the third ball drained before the time ran out
    double longestBallMs = 0; // the longest a ball stayed in play
    double gameMs = 0;        // game time from the first frame of the scene to its end
};

// Plays the pinball scene that is current (or about to be) to its end, or for at most maxMs
// of game time. eachFrame, when given, runs after every frame.
GameResult playToEnd(engine::Runtime& runtime, Style style, std::uint32_t seed, double maxMs = 10 * 60 * 1000,
                     const std::function<void()>& eachFrame = {}, Lateness late = {});

} // namespace pinballPlayer

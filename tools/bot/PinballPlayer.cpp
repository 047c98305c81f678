// Pinball: launch a waiting ball with a flipper button, then raise a flipper whenever the ball
// is about to come down onto it, and let it fall back so that it is ready for the next ball.

#include "Player.hpp"

#include <cmath>
#include <optional>

namespace bot {

namespace {

constexpr const char* kBall = "assets/images/pinball/pinball_ball.png";

class PinballPlayer : public GamePlayer {
public:
    void begin() override {
        before_.reset();
        velocity_ = {};
        still_ = 0;
        fresh_ = false;
    }

    void watch(const Screen& s) override {
        const Thing* ball = s.image(kBall);
        if (!ball) {
            before_.reset();
            return;
        }
        // Speed per frame, from two looks in a row (the bot does not look while it holds a
        // flipper up).
        const Vec2 at = ball->centre();
        if (before_ && s.frame == seenFrame_ + 1) {
            velocity_ = {at.x - before_->x, at.y - before_->y};
            still_ = std::hypot(velocity_.x, velocity_.y) < 0.01 ? still_ + 1 : 0;
            fresh_ = true;
        } else {
            fresh_ = false;
            still_ = 0;
        }
        before_ = at;
        seenFrame_ = s.frame;
    }

    void play(const Screen& s, Hands& hands) override {
        const Thing* ball = s.image(kBall);
        const Thing* leftButton = s.named("bumper_left_btn");
        const Thing* rightButton = s.named("bumper_right_btn");
        if (!ball || !fresh_ || !leftButton || !rightButton) return;
        const Vec2 at = ball->centre();
        if (hands.down()) {
            // A raised flipper comes down once it has been up a while and the ball is not
            // about to land on it.
            const Thing* flipper = s.named(held_);
            if (++heldFrames_ >= kHold && (!flipper || !comingDown(*flipper, at))) {
                hands.release(grip_.x, grip_.y);
            }
            return;
        }
        // A ball standing still in the launch lane waits for a touch on either button.
        if (still_ >= kSettle && at.x > kLaneLeft) {
            const Vec2 c = rightButton->centre();
            hands.tap(c.x, c.y);
            hands.wait(kSettle);
            return;
        }
        for (const char* side : {"flipper_left", "flipper_right"}) {
            const Thing* flipper = s.named(side);
            if (!flipper || !comingDown(*flipper, at)) continue;
            grip_ = (flipper == s.named("flipper_left") ? leftButton : rightButton)->centre();
            hands.press(grip_.x, grip_.y);
            held_ = side;
            heldFrames_ = 0;
            return;
        }
    }

private:
    // The ball will be over the flipper's bar within the next frames, falling.
    bool comingDown(const Thing& flipper, Vec2 at) const {
        if (velocity_.y <= 0) return false;
        const Bounds& b = flipper.bounds;
        for (int k = 0; k <= kLookAhead; ++k) {
            const double x = at.x + velocity_.x * k, y = at.y + velocity_.y * k;
            if (x >= b.xMin - kReach && x <= b.xMax + kReach && y >= b.yMin - kReach && y <= b.yMax)
                return true;
        }
        return false;
    }

    static constexpr double kLaneLeft = 705; // the launch lane, right of the table
    static constexpr int kSettle = 3;
    static constexpr int kLookAhead = 3; // a flipper takes five frames to rise
    static constexpr double kReach = 20;
    // Short flicks: a flipper up for four frames, down again as soon as the ball is clear.
    static constexpr int kHold = 4;
    std::optional<Vec2> before_;
    Vec2 velocity_;
    int still_ = 0;
    long long seenFrame_ = -1;
    bool fresh_ = false;
    const char* held_ = "";
    int heldFrames_ = 0;
    Vec2 grip_;
};

} // namespace

std::unique_ptr<GamePlayer> makePinballPlayer() {
    return std::make_unique<PinballPlayer>();
}

} // namespace bot

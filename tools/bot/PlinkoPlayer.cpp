// Plinko: drag the coin along the top of the board and let it go over the place that has
// paid best so far. The bot keeps, across games, what every drop point has scored (a
// many-armed bandit with upper confidence bounds), so it learns where the high slots are.

#include "Player.hpp"

#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace bot {

namespace {

class PlinkoPlayer : public GamePlayer {
public:
    void begin() override {
        home_.reset();
        falling_ = fell_ = false;
        score_ = 0;
    }

    void watch(const Screen& s) override {
        if (const Thing* text = s.named("score")) score_ = std::atoi(text->text.c_str());
        const Thing* coin = s.named("coin");
        if (!coin) return;
        const Vec2 at = coin->centre();
        if (!home_) home_ = at; // the coin waits at its home when the board is built
        if (!falling_) return;
        if (std::hypot(at.x - home_->x, at.y - home_->y) > kLeftHome) fell_ = true;
        // A coin still at home long after the release was not dropped: try again.
        if (!fell_ && ++sinceDrop_ > kNoDropFrames && score_ == scoreAtDrop_) {
            falling_ = false;
            return;
        }
        // The drop is over once the score moved or the coin is back home for the next drop.
        const bool back = fell_ && std::hypot(at.x - home_->x, at.y - home_->y) < 1;
        if (score_ != scoreAtDrop_ || back) {
            Arm& a = arms_[static_cast<size_t>(arm_)];
            a.drops += 1;
            a.points += score_ - scoreAtDrop_;
            ++drops_;
            falling_ = false;
        }
    }

    void play(const Screen& s, Hands& hands) override {
        const Thing* coin = s.named("coin");
        if (!coin || !home_ || falling_ || std::abs(coin->centre().y - home_->y) > 1) return;
        arm_ = chooseArm();
        const double x = kLeft + arm_ * kStep;
        const Vec2 c = coin->centre();
        hands.press(c.x, c.y);
        for (int i = 1; i <= 4; ++i)
            hands.moveTo(c.x + (x - c.x) * i / 4, c.y);
        hands.release(x, c.y);
        hands.wait(10);
        falling_ = true;
        fell_ = false;
        sinceDrop_ = 0;
        scoreAtDrop_ = score_;
    }

private:
    static constexpr double kLeft = 138, kRight = 622; // how far the coin can be dragged
    static constexpr int kArms = 23;
    static constexpr double kStep = (kRight - kLeft) / (kArms - 1);
    static constexpr double kBestSlot = 20; // points of the best slot, to scale the means
    static constexpr int kNoDropFrames = 45;
    static constexpr double kLeftHome = 20; // the coin has left its home: it was dropped

    struct Arm {
        int drops = 0;
        double points = 0;
    };

    int chooseArm() const {
        int best = 0;
        double bestValue = -1;
        for (int i = 0; i < kArms; ++i) {
            const Arm& a = arms_[static_cast<size_t>(i)];
            if (a.drops == 0) return i; // every drop point is tried once first
            const double value = a.points / a.drops / kBestSlot +
                                 std::sqrt(2 * std::log(static_cast<double>(drops_)) / a.drops);
            if (value > bestValue) {
                bestValue = value;
                best = i;
            }
        }
        return best;
    }

    std::array<Arm, kArms> arms_{};
    int drops_ = 0;
    int arm_ = 0;
    std::optional<Vec2> home_;
    bool falling_ = false, fell_ = false;
    int score_ = 0, scoreAtDrop_ = 0;
    int sinceDrop_ = 0;
};

} // namespace

std::unique_ptr<GamePlayer> makePlinkoPlayer() {
    return std::make_unique<PlinkoPlayer>();
}

} // namespace bot

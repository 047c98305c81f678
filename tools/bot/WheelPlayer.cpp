// Prize wheel: press the spin button whenever the wheel stands still and no egg is flying.
// Two spins win two eggs.

#include "Player.hpp"

#include <cmath>

namespace bot {

namespace {

class WheelPlayer : public GamePlayer {
public:
    void begin() override {
        still_ = 0;
        before_.clear();
    }

    void watch(const Screen& s) override {
        std::vector<double> now;
        if (const Thing* wheel = s.named("wheel")) now.push_back(wheel->rotation);
        for (const Thing* e : s.imagesStartingWith("assets/images/eggs/")) {
            now.push_back(e->centre().x);
            now.push_back(e->centre().y);
        }
        still_ = now == before_ ? still_ + 1 : 0;
        before_ = std::move(now);
    }

    void play(const Screen& s, Hands& hands) override {
        const Thing* spin = s.named("spin");
        if (!spin || still_ < kStillFrames) return;
        const Vec2 c = spin->centre();
        hands.tap(c.x, c.y);
        hands.wait(kStillFrames);
    }

private:
    static constexpr int kStillFrames = 10;
    std::vector<double> before_;
    int still_ = 0;
};

} // namespace

std::unique_ptr<GamePlayer> makeWheelPlayer() {
    return std::make_unique<WheelPlayer>();
}

} // namespace bot

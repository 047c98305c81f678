// Claw machine: steer the claw over an egg with the claw control, press the claw button,
// and once the hook is back at the top with an egg hanging from it, steer over the chute and
// press again to let it go. Three eggs down the chute win.

#include "Player.hpp"

#include <cmath>
#include <limits>

namespace bot {

namespace {

constexpr double kChuteX = 165;     // claw x over the chute's mouth
constexpr double kClose = 4;        // near enough to the aim (the claw moves 6 a frame)
constexpr double kControlPull = 40; // how far the claw control is pulled to one side

struct SeenEgg {
    std::string name;
    Vec2 at;
};

class ClawPlayer : public GamePlayer {
public:
    void watch(const Screen& s) override {
        before_ = std::move(now_);
        now_.clear();
        if (const Thing* layer = s.named("eggs"))
            for (const Thing* e : s.within(*layer, [](const Thing& t) { return isEgg(t); }))
                now_.push_back({e->name, e->centre()});
        const Thing* box = s.named("claw_hitbox");
        lastClawX_ = clawX_;
        clawX_ = box ? box->centre().x : 0;
    }

    void play(const Screen& s, Hands& hands) override {
        const Thing* hook = s.named("hook");
        const Thing* box = s.named("claw_hitbox");
        const Thing* control = s.named("claw_control");
        const Thing* button = s.named("button_claw");
        if (!hook || !box || !control || !button) {
            hands.wait(5);
            return;
        }
        const Vec2 press = button->centre();
        if (hands.down()) {
            // Steering: let go on arrival, or when the claw stops at the end of its travel.
            const bool there = direction_ > 0 ? clawX_ >= aim_ - kClose : clawX_ <= aim_ + kClose;
            stillFrames_ = std::abs(clawX_ - lastClawX_) < 0.01 ? stillFrames_ + 1 : 0;
            const bool stuck = stillFrames_ > 2;
            if (there || stuck) {
                hands.release(grip_.x, grip_.y);
                hands.tap(press.x, press.y); // grab over the egg, or let go over the chute
                hands.wait(carrying_ ? 15 : 5);
            }
            return;
        }
        if (hook->y > 0.5) {
            hands.wait(3); // the hook is travelling
            return;
        }
        carrying_ = holdsEgg(s, *box);
        double aim = kChuteX;
        if (!carrying_) {
            const SeenEgg* egg = pickEgg();
            if (!egg) {
                hands.wait(3); // every egg is on the move
                return;
            }
            aim = egg->at.x;
        }
        if (std::abs(clawX_ - aim) <= kClose || (carrying_ && clawX_ < aim)) {
            hands.tap(press.x, press.y);
            hands.wait(carrying_ ? 15 : 5);
            return;
        }
        aim_ = aim;
        direction_ = aim > clawX_ ? 1 : -1;
        stillFrames_ = 0;
        grip_ = control->centre();
        hands.press(grip_.x, grip_.y);
        grip_.x += direction_ * kControlPull;
        hands.moveTo(grip_.x, grip_.y);
        hands.wait(1);
    }

private:
    static bool isEgg(const Thing& t) {
        return t.kind == "image" && t.file.starts_with("assets/images/eggs/") &&
               t.file.ends_with("_full.png");
    }

    // An egg hangs from the claw: centred under it, just below its hitbox.
    static bool holdsEgg(const Screen& s, const Thing& box) {
        const Thing* layer = s.named("eggs");
        if (!layer) return false;
        for (const Thing* e : s.within(*layer, [](const Thing& t) { return isEgg(t); })) {
            const double below = e->centre().y - box.bounds.yMax;
            if (std::abs(e->centre().x - box.centre().x) < 3 && below > 10 && below < 130) return true;
        }
        return false;
    }

    bool atRest(const SeenEgg& e) const {
        for (const auto& b : before_)
            if (b.name == e.name && std::abs(b.at.x - e.at.x) < 0.01 && std::abs(b.at.y - e.at.y) < 0.01)
                return true;
        return false;
    }

    // The resting egg that costs the least travel: over to it, then over to the chute.
    const SeenEgg* pickEgg() const {
        const SeenEgg* best = nullptr;
        double cost = std::numeric_limits<double>::max();
        for (const auto& e : now_) {
            if (!atRest(e)) continue;
            const double c = std::abs(clawX_ - e.at.x) + std::abs(e.at.x - kChuteX);
            if (c < cost) {
                cost = c;
                best = &e;
            }
        }
        return best;
    }

    std::vector<SeenEgg> before_, now_;
    double clawX_ = 0, lastClawX_ = 0;
    double aim_ = 0;
    int direction_ = 0, stillFrames_ = 0;
    bool carrying_ = false;
    Vec2 grip_;
};

} // namespace

std::unique_ptr<GamePlayer> makeClawPlayer() {
    return std::make_unique<ClawPlayer>();
}

} // namespace bot

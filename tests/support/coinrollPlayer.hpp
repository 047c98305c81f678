#pragma once
// Plays coin roll the way a person does: watches the swing and the blocker, and taps the roll
// button at a chosen moment. Everything it does to the game goes through that tap; it only reads
// the scene (the coin's angle, the blocker's place) to decide when.

#include "config/coinrollGeometry.hpp"
#include "engine/Runtime.hpp"
#include "scenes/scene_coinroll.hpp"

#include <cmath>
#include <numbers>
#include <vector>

namespace testing_support {

class CoinrollPlayer {
public:
    using State = game::scene_coinroll::CoinState;

    explicit CoinrollPlayer(engine::Runtime& rt) : rt_(rt) {}

    game::scene_coinroll& scene() const {
        return static_cast<game::scene_coinroll&>(*rt_.scenes().currentScene());
    }
    bool inGame() const {
        return rt_.scenes().currentSceneName() == "scenes.scene_coinroll" && !rt_.scenes().inTransition();
    }

    // One frame, keeping track of which way the swing and the blocker move.
    void frame() {
        const double rotation = coinRotation(), blockerX = blockerNow();
        const auto coin = inGame() ? scene().coin() : nullptr;
        rt_.frame();
        if (!inGame()) return;
        if (scene().coin() != coin) {
            swingDir_ = -1; // a new coin swings out to the left first
        } else if (coinRotation() != rotation) {
            swingDir_ = coinRotation() > rotation ? 1 : -1;
        }
        if (blockerNow() != blockerX) blockerDir_ = blockerNow() > blockerX ? 1 : -1;
    }

    // Until the next coin stands in the chute (true) or the game is over (false).
    bool waitForCoin(int maxFrames = 600) {
        for (int i = 0; i < maxFrames && inGame(); ++i) {
            if (scene().state() == State::Aiming) return true;
            if (scene().state() == State::GameOver) return false;
            frame();
        }
        return inGame() && scene().state() == State::Aiming;
    }

    void pressRoll() {
        const engine::Vec2 c = scene().asset("roll")->contentBounds().centre();
        rt_.input().tap(c.x, c.y);
        frame();
    }

    // Waits until the swing shows the angle, then taps (the tap reaches the game before the
    // swing moves on). Returns whether the angle came up.
    bool rollAt(double degrees, int maxFrames = 400) {
        if (!waitForCoin()) return false;
        for (int i = 0; i < maxFrames; ++i) {
            if (std::abs(coinRotation() - degrees) < 0.5) {
                pressRoll();
                return true;
            }
            frame();
        }
        return false;
    }

    // Like rollAt, but only at a moment when the blocker will be out of the coin's way, as a
    // player who watches it would; `jitter` frames early or late (0: on the dot).
    bool aimAt(double degrees, int jitter = 0, int maxFrames = 3000) {
        return aimAtAny({degrees}, jitter, maxFrames);
    }
    // The same for whichever of the angles comes up first with the way clear.
    bool aimAtAny(const std::vector<double>& angles, int jitter = 0, int maxFrames = 3000) {
        if (!waitForCoin()) return false;
        // The player commits a few frames ahead, then presses a little early or late.
        constexpr int kLookAhead = 5;
        for (int i = 0; i < maxFrames; ++i) {
            for (double degrees : angles) {
                if (framesUntilAngle(degrees) != kLookAhead || !laneClear(degrees, kLookAhead)) continue;
                for (int f = 0; f < kLookAhead + jitter; ++f)
                    frame();
                pressRoll();
                return true;
            }
            frame();
        }
        return false;
    }

    // Until the rolled coin has met something (or the game has left the scene).
    void waitRollEnd(int maxFrames = 600) {
        for (int i = 0; i < maxFrames && inGame(); ++i) {
            const State s = scene().state();
            if (s != State::Gliding && s != State::Rolling) return;
            frame();
        }
    }

    // The swing runs at one degree a frame between -30 and +30: frames until it shows the angle.
    int framesUntilAngle(double degrees) const {
        double a = std::round(coinRotation());
        int dir = swingDir_;
        for (int n = 0; n <= 240; ++n) {
            if (std::abs(a - degrees) < 0.5) return n;
            if (a + dir > 30 || a + dir < -30) dir = -dir;
            a += dir;
        }
        return -1;
    }

    // Whether a coin rolled at this angle `delay` frames from now will pass the blocker's row
    // while the blocker is somewhere else.
    bool laneClear(double degrees, int delay) const {
        namespace geo = game::coinrollGeometry;
        const double a = (degrees + 270) * std::numbers::pi / 180, dx = std::cos(a), dy = std::sin(a);
        for (int f = 1; f < 60; ++f) {
            const double along = f <= 15 ? 400.0 * f / 15 : 400 + 13.0 * (f - 15);
            const double x = geo::kCoinStart.x + along * dx, y = geo::kCoinStart.y + along * dy;
            if (std::abs(y - geo::kBlockerStart.y) > geo::kBlockerSize.height / 2 + 30) continue;
            if (std::abs(x - blockerAhead(delay + f)) < geo::kBlockerSize.width / 2 + 24) return false;
        }
        return true;
    }

    // Where the blocker will be in n frames: it runs back and forth between its two ends.
    double blockerAhead(int n) const {
        namespace geo = game::coinrollGeometry;
        const double lo = geo::kBlockerStart.x, hi = geo::kBlockerPatrolX;
        const double speed = (hi - lo) / (game::scene_coinroll::kPatrolMs / rt_.frameMs());
        double x = blockerNow(), dir = blockerDir_;
        for (int i = 0; i < n; ++i) {
            x += dir * speed;
            if (x > hi) x = 2 * hi - x, dir = -1;
            if (x < lo) x = 2 * lo - x, dir = 1;
        }
        return x;
    }

    double coinRotation() const { return inGame() && scene().coin() ? scene().coin()->rotation : 0; }
    double blockerNow() const {
        if (!inGame()) return 0;
        auto b = scene().asset("blocker");
        return b ? b->x : 0;
    }

private:
    engine::Runtime& rt_;
    int swingDir_ = -1;
    int blockerDir_ = 1; // the patrol begins towards its far end
};

} // namespace testing_support

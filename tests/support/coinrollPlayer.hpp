#pragma once
// Plays coin roll the way a person does: watches the swing and the blocker, and taps the roll
// button at a chosen moment. Everything it does to the game goes through that tap; it only reads
// the scene (the coin's angle, the blocker's place) to decide when. It can also see the screen
// some frames late, as a person whose eyes and hand react late does: it then decides on what
// the screen showed that many frames ago.

#include "config/coinrollGeometry.hpp"
#include "engine/Runtime.hpp"
#include "scenes/scene_coinroll.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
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

    // What the player takes in from one frame of the screen.
    struct View {
        const void* coin = nullptr; // which coin (only compared)
        bool aiming = false;
        double rotation = 0;
        int swingDir = -1;
        double blockerX = 0;
        int blockerDir = 1;
    };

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
        seen_.push_front(now());
        if (seen_.size() > kMemory) seen_.pop_back();
    }

    // The screen as it is.
    View now() const {
        return {inGame() && scene().coin() ? scene().coin().get() : nullptr,
                inGame() && scene().state() == State::Aiming,
                coinRotation(),
                swingDir_,
                blockerNow(),
                blockerDir_};
    }
    // The screen as it was `late` frames ago (the oldest kept when the game is younger).
    View seen(int late) const {
        // The newest kept is the screen now.
        if (late <= 0 || seen_.empty()) return now();
        return seen_[std::min<size_t>(static_cast<size_t>(late), seen_.size() - 1)];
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
    // The same for whichever of the angles comes up first with the way clear. A player who sees
    // the screen `seenLate` frames late judges every moment from that old screen (only once it
    // shows the coin now in the chute).
    bool aimAtAny(const std::vector<double>& angles, int jitter = 0, int maxFrames = 3000, int seenLate = 0) {
        if (!waitForCoin()) return false;
        // The player commits a few frames ahead (further when it means to press earlier than
        // that), then presses a little early or late.
        const int lookAhead = std::max(kLookAhead, -jitter);
        for (int i = 0; i < maxFrames; ++i) {
            const View v = seen(seenLate);
            const bool thisCoin = v.aiming && v.coin == now().coin;
            for (double degrees : angles) {
                if (!thisCoin || framesUntilAngle(v, degrees) != lookAhead ||
                    !laneClear(v, degrees, lookAhead))
                    continue;
                for (int f = 0; f < lookAhead + jitter; ++f)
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
    int framesUntilAngle(double degrees) const { return framesUntilAngle(now(), degrees); }
    static int framesUntilAngle(const View& v, double degrees) {
        double a = std::round(v.rotation);
        int dir = v.swingDir;
        for (int n = 0; n <= 240; ++n) {
            if (std::abs(a - degrees) < 0.5) return n;
            if (a + dir > 30 || a + dir < -30) dir = -dir;
            a += dir;
        }
        return -1;
    }

    // Whether a coin rolled at this angle `delay` frames from now will pass the blocker's row
    // while the blocker is somewhere else.
    bool laneClear(double degrees, int delay) const { return laneClear(now(), degrees, delay); }
    bool laneClear(const View& v, double degrees, int delay) const {
        namespace geo = game::coinrollGeometry;
        const double a = (degrees + 270) * std::numbers::pi / 180, dx = std::cos(a), dy = std::sin(a);
        for (int f = 1; f < 60; ++f) {
            const double along = f <= 15 ? 400.0 * f / 15 : 400 + 13.0 * (f - 15);
            const double x = geo::kCoinStart.x + along * dx, y = geo::kCoinStart.y + along * dy;
            if (std::abs(y - geo::kBlockerStart.y) > geo::kBlockerSize.height / 2 + 30) continue;
            if (std::abs(x - blockerAhead(v, delay + f)) < geo::kBlockerSize.width / 2 + 24) return false;
        }
        return true;
    }

    // Where the blocker will be in n frames: it runs back and forth between its two ends.
    double blockerAhead(int n) const { return blockerAhead(now(), n); }
    double blockerAhead(const View& v, int n) const {
        namespace geo = game::coinrollGeometry;
        const double lo = geo::kBlockerStart.x, hi = geo::kBlockerPatrolX;
        const double speed = (hi - lo) / (game::scene_coinroll::kPatrolMs / rt_.frameMs());
        double x = v.blockerX, dir = v.blockerDir;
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
    static constexpr int kLookAhead = 5;
    static constexpr size_t kMemory = 30; // a second of screens
    engine::Runtime& rt_;
    std::deque<View> seen_; // the frames seen, newest first
    int swingDir_ = -1;
    int blockerDir_ = 1; // the patrol begins towards its far end
};

} // namespace testing_support

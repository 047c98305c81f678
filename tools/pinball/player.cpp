#include "player.hpp"

#include "scenes/scene_pinball.hpp"

#include <algorithm>
#include <cmath>

namespace pinballPlayer {

namespace {
constexpr int kLeft = 0, kRight = 1;
// Between the flippers: left of it the left flipper takes the ball, right of it the right one.
constexpr double kMiddleX = 366;
// Below this the ball is past the flippers; right of this it is in the launch lane.
constexpr double kBelowFlippers = 1030;
constexpr double kLaneX = 700;
constexpr double kReactLookaheadS = 0.25;
} // namespace

ScriptedPlayer::ScriptedPlayer(engine::Runtime& runtime, Style style, std::uint32_t seed, Lateness late)
    : rt_(runtime), style_(style), rng_(seed) {
    if (!seesLate()) return;
    // What it takes in shows the first frame that started at or before that moment.
    const double ms = std::uniform_real_distribution<double>(late.minMs, late.maxMs)(rng_);
    framesLate_ = static_cast<int>(std::ceil(ms / rt_.frameMs() - 1e-9));
}

ScriptedPlayer::BallView ScriptedPlayer::look() const {
    game::scene_pinball* s = scene();
    if (!s || s->ballState() != game::scene_pinball::BallState::InPlay || !s->ball()) return {};
    const engine::ImageRef ball = s->ball();
    return {true, ball->x, ball->y, rt_.physics().linearVelocity(*ball)};
}

game::scene_pinball* ScriptedPlayer::scene() const {
    return dynamic_cast<game::scene_pinball*>(rt_.scenes().currentScene());
}

engine::Vec2 ScriptedPlayer::buttonCentre(int side) const {
    const engine::ObjectRef b = scene()->asset(side == kLeft ? "bumper_left_btn" : "bumper_right_btn");
    return b ? b->contentBounds().centre() : engine::Vec2{side == kLeft ? 150.0 : 582.0, 1078};
}

void ScriptedPlayer::press(int side) {
    const engine::Vec2 c = buttonCentre(side);
    rt_.input().touchBegan(c.x, c.y);
    touching_ = side;
    held_ = 0;
    holdFrames_ = std::uniform_int_distribution<int>(6, 14)(rng_);
}

void ScriptedPlayer::letGo() {
    if (touching_ < 0 || !scene()) return;
    const engine::Vec2 c = buttonCentre(touching_);
    rt_.input().touchEnded(c.x, c.y);
    touching_ = -1;
    cooldown_ = 2;
}

void ScriptedPlayer::beforeFrame() {
    game::scene_pinball* s = scene();
    if (!s || rt_.scenes().inTransition()) return;
    if (seesLate()) {
        seen_.push_front(look());
        if (seen_.size() > static_cast<size_t>(framesLate_) + 1) seen_.pop_back();
    }
    using State = game::scene_pinball::BallState;
    if (s->ballState() == State::Waiting && s->ballReady()) {
        if (touching_ >= 0) {
            letGo();
            return;
        }
        // A tap: its press shoots the ball.
        const engine::Vec2 c = buttonCentre(kLeft);
        rt_.input().tap(c.x, c.y);
        return;
    }
    if (style_ == Style::LaunchOnly) return;
    // The ball as the player sees it: now, or as it was framesLate_ frames ago.
    const BallView seen = seesLate() ? seen_.back() : look();
    if (!seen.inPlay) {
        letGo();
        reactIn_ = -1;
        return;
    }
    if (cooldown_ > 0) --cooldown_;
    if (style_ == Style::Mashing) {
        if (touching_ >= 0) {
            if (++held_ >= holdFrames_) letGo();
        } else if (cooldown_ == 0 && std::uniform_int_distribution<int>(0, 14)(rng_) == 0) {
            press(std::uniform_int_distribution<int>(kLeft, kRight)(rng_));
        }
        return;
    }

    const engine::Vec2 v = seen.v;
    // The reacting player judges from what it sees where the ball will be a quarter of a second
    // on, and its press comes 100 to 200 ms after it has judged.
    double lookahead = style_ == Style::Reacting ? kReactLookaheadS : lookaheadS_;
    if (style_ == Style::LateLearnt) lookahead += framesLate_ * rt_.frameMs() / 1000;
    const double aheadY = seen.y + v.y * lookahead;
    const int side = seen.x < kMiddleX ? kLeft : kRight;
    const bool coming = aheadY > zoneTop_ && seen.y < kBelowFlippers && seen.x < kLaneX && v.y > -150;

    if (style_ == Style::Reacting) {
        if (touching_ >= 0) {
            if (++held_ >= holdFrames_) letGo();
            return;
        }
        if (reactIn_ > 0) {
            --reactIn_;
        } else if (reactIn_ == 0) {
            reactIn_ = -1;
            press(reactSide_);
        } else if (coming && cooldown_ == 0) {
            // Seen now, pressed 100 to 200 ms later: the press reaches the game at the first
            // frame that starts at or after that moment.
            const double lateMs = std::uniform_real_distribution<double>(100, 200)(rng_);
            reactIn_ = static_cast<int>(std::ceil(lateMs / rt_.frameMs() - 1e-9)) - 1;
            reactSide_ = side;
            zoneTop_ = std::uniform_real_distribution<double>(870, 925)(rng_);
        }
        return;
    }

    if (touching_ >= 0) {
        ++held_;
        const bool done = held_ >= holdFrames_ && !coming;
        const bool otherSide = coming && side != touching_ && held_ >= 3;
        if (done || otherSide || held_ > 60) letGo();
        return;
    }
    if (coming && cooldown_ == 0) {
        press(side);
        // The next reaction comes a little earlier or later, as a person's would.
        lookaheadS_ = std::uniform_real_distribution<double>(0.08, 0.22)(rng_);
        zoneTop_ = std::uniform_real_distribution<double>(870, 925)(rng_);
    }
}

GameResult playToEnd(engine::Runtime& rt, Style style, std::uint32_t seed, double maxMs,
                     const std::function<void()>& eachFrame, Lateness late) {
    ScriptedPlayer player(rt, style, seed, late);
    GameResult r;
    r.framesLate = player.framesLate();
    const double start = rt.now();
    using State = game::scene_pinball::BallState;
    while (rt.now() - start < maxMs) {
        player.beforeFrame();
        rt.frame();
        if (eachFrame) eachFrame();
        auto* s = dynamic_cast<game::scene_pinball*>(rt.scenes().currentScene());
        if (!s) continue;
        r.longestBallMs = std::max(r.longestBallMs, s->ballTimeInPlay());
        r.score = s->score();
        if (s->ballState() == State::GameOver) {
            r.finished = true;
            r.won = !s->wonEggs().empty();
            break;
        }
    }
    player.letGo();
    r.gameMs = rt.now() - start;
    return r;
}

} // namespace pinballPlayer

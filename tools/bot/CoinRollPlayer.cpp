// Coin roll: the coin swings in its chute; press the roll button when the line the coin
// points along runs into a hole worth the most and the patrolling blocker will be out of the
// way when the coin crosses its row. Everything is read off the screen: the holes' places and
// values (the number each hole's picture shows), the walls, the coin's angle, and the
// blocker's place, speed and the ends of its patrol as the bot has seen them.

#include "Player.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string_view>

namespace bot {

namespace {

// How a roll runs: a glide of 400 units over 15 frames, then 13 units a frame. Contacts met
// within the glide do not count. The coin's outline is 24 wide and 70 long, along its way.
constexpr double kGlide = 400;
constexpr int kGlideFrames = 15;
constexpr double kRollStep = 13;
constexpr double kCoinHalfWidth = 12, kCoinHalfLength = 35;
constexpr double kHoleRadius = 27;
constexpr double kGlideScale = 0.6; // the coin's drawn size after the glide
constexpr double kBlockerMargin = 10;

struct Ray {
    Vec2 from, dir;
    Vec2 at(double t) const { return {from.x + dir.x * t, from.y + dir.y * t}; }
};

// Where along the ray the coin's strip first meets a circle, or nothing.
std::optional<double> meetCircle(const Ray& r, Vec2 c, double radius) {
    const double dx = c.x - r.from.x, dy = c.y - r.from.y;
    const double along = dx * r.dir.x + dy * r.dir.y;
    const double across = std::abs(dx * r.dir.y - dy * r.dir.x);
    const double reach = radius + kCoinHalfWidth;
    if (across >= reach || along <= 0) return std::nullopt;
    return along - std::sqrt(reach * reach - across * across);
}

// Where along the ray the coin's strip first meets a box (grown by half the strip's width).
std::optional<double> meetBox(const Ray& r, const Bounds& b) {
    double lo = 0, hi = std::numeric_limits<double>::max();
    const double mins[2] = {b.xMin - kCoinHalfWidth, b.yMin - kCoinHalfWidth};
    const double maxs[2] = {b.xMax + kCoinHalfWidth, b.yMax + kCoinHalfWidth};
    const double from[2] = {r.from.x, r.from.y}, dir[2] = {r.dir.x, r.dir.y};
    for (int i = 0; i < 2; ++i) {
        if (std::abs(dir[i]) < 1e-12) {
            if (from[i] < mins[i] || from[i] > maxs[i]) return std::nullopt;
            continue;
        }
        double t1 = (mins[i] - from[i]) / dir[i], t2 = (maxs[i] - from[i]) / dir[i];
        if (t1 > t2) std::swap(t1, t2);
        lo = std::max(lo, t1);
        hi = std::min(hi, t2);
        if (lo > hi) return std::nullopt;
    }
    return lo;
}

// The whole number that follows the prefix in the text and ends it (or the suffix), if any:
// "hole12" after "hole", "hole10.png" after "hole" and before ".png".
std::optional<int> numberAfter(std::string_view text, std::string_view prefix, std::string_view suffix = {}) {
    if (!text.starts_with(prefix) || !text.ends_with(suffix)) return std::nullopt;
    const std::string_view digits = text.substr(prefix.size(), text.size() - prefix.size() - suffix.size());
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::atoi(std::string(digits).c_str());
}

// The number a hole's picture shows ("assets/images/coinroll/hole10.png"), or nothing.
std::optional<int> holeValue(const Thing& t) {
    const auto slash = t.file.rfind('/');
    return numberAfter(std::string_view(t.file).substr(slash == std::string::npos ? 0 : slash + 1), "hole",
                       ".png");
}

class CoinRollPlayer : public GamePlayer {
public:
    void begin() override {
        chute_.reset();
        blockerBefore_.reset();
    }

    void watch(const Screen& s) override {
        if (const Thing* coin = s.named("coin"); coin && !chute_) chute_ = coin->centre();
        const Thing* blocker = s.named("blocker");
        if (!blocker) return;
        const double x = blocker->centre().x;
        // Its speed and heading from two looks in a row.
        if (blockerBefore_ && s.frame == seenFrame_ + 1) {
            const double v = x - *blockerBefore_;
            if (std::abs(v) > 1e-6) {
                if (speed_ != 0 && (v > 0) != (heading_ > 0)) ++turns_;
                heading_ = v > 0 ? 1 : -1;
                speed_ = std::abs(v);
            }
        }
        blockerBefore_ = x;
        seenFrame_ = s.frame;
        patrolMin_ = std::min(patrolMin_, x);
        patrolMax_ = std::max(patrolMax_, x);
    }

    void play(const Screen& s, Hands& hands) override {
        const Thing* coin = s.named("coin");
        const Thing* roll = s.named("roll");
        const Thing* blocker = s.named("blocker");
        if (!coin || !roll || !blocker || !chute_) return;
        // Only a coin standing in the chute can be rolled.
        const Vec2 at = coin->centre();
        if (std::hypot(at.x - chute_->x, at.y - chute_->y) > 1 || std::abs(coin->xScale - 1) > 1e-9) return;
        // Watch the blocker turn at both ends of its patrol before trusting where it will be.
        if (turns_ < 2) return;

        const double a = coin->rotation * M_PI / 180;
        const Ray ray{at, {std::sin(a), -std::cos(a)}};
        const int value = target(s, ray);
        if (value < wanted(s) || blockerInTheWay(*coin, *blocker, ray)) return;
        const Vec2 c = roll->centre();
        hands.tap(c.x, c.y);
        hands.wait(kGlideFrames);
    }

private:
    // The score of the hole the coin would roll into, or -1 for a wall (a lost coin).
    static int target(const Screen& s, const Ray& ray) {
        double nearest = std::numeric_limits<double>::max();
        int value = -1;
        for (const Thing& t : s.things) {
            if (!t.shown || t.overlay) continue;
            std::optional<double> meet;
            std::optional<int> score;
            if (numberAfter(t.name, "hole")) {
                score = holeValue(t);
                meet = meetCircle(ray, t.centre(), kHoleRadius);
            } else if (numberAfter(t.name, "wall")) {
                meet = meetBox(ray, t.bounds);
            } else {
                continue;
            }
            // What the coin meets within its glide does not count (and the field keeps clear).
            if (!meet || *meet + kCoinHalfLength < kGlide || *meet >= nearest) continue;
            nearest = *meet;
            value = score.value_or(-1);
        }
        return value;
    }

    // The best hole's value while winning is still possible; once it is not, any hole.
    int wanted(const Screen& s) const {
        const Thing* score = s.named("score");
        const Thing* left = s.named("coins_left");
        if (!score || !left) return kBest;
        const int need = kToWin - std::atoi(score->text.c_str());
        return need > kBest * std::atoi(left->text.c_str()) ? 0 : kBest;
    }

    // Frame by frame from the press: does the coin's drawn outline meet the blocker's?
    bool blockerInTheWay(const Thing& coin, const Thing& blocker, const Ray& ray) const {
        // The coin's drawn outline as it stands, shrunk as the glide shrinks it.
        const double w = coin.bounds.width() / coin.xScale, h = coin.bounds.height() / coin.yScale;
        const double coinHalfW = w / 2 * kGlideScale, coinHalfH = h / 2 * kGlideScale;
        const double blockHalfW = blocker.bounds.width() / 2, blockHalfH = blocker.bounds.height() / 2;
        const Vec2 b = blocker.centre();
        for (int j = 0;; ++j) {
            const Vec2 p = ray.at(kGlide + kRollStep * (j + 1));
            if (p.y + coinHalfH < b.y - blockHalfH - kBlockerMargin) return false; // past its row
            if (p.y < -100 || j > 200) return false;
            const double bx = blockerAt(b.x, kGlideFrames + j);
            if (std::abs(p.x - bx) <= coinHalfW + blockHalfW + kBlockerMargin &&
                std::abs(p.y - b.y) <= coinHalfH + blockHalfH + kBlockerMargin)
                return true;
        }
    }

    // The blocker's x after some frames, turning at the ends of its patrol.
    double blockerAt(double x, int frames) const {
        double pos = x + heading_ * speed_ * frames;
        const double lo = patrolMin_, hi = patrolMax_;
        for (int i = 0; i < 8 && (pos < lo || pos > hi); ++i)
            pos = pos > hi ? 2 * hi - pos : 2 * lo - pos;
        return pos;
    }

    static constexpr int kBest = 10, kToWin = 50;
    std::optional<Vec2> chute_;
    std::optional<double> blockerBefore_;
    long long seenFrame_ = -1;
    // Kept from game to game: the blocker patrols the same way every time.
    double patrolMin_ = std::numeric_limits<double>::max(),
           patrolMax_ = std::numeric_limits<double>::lowest();
    double speed_ = 0;
    int heading_ = 1, turns_ = 0;
};

} // namespace

std::unique_ptr<GamePlayer> makeCoinRollPlayer() {
    return std::make_unique<CoinRollPlayer>();
}

} // namespace bot

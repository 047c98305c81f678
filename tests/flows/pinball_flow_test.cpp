// The pinball table played through touches on its flipper buttons, on the real layout and art.
// Where a test needs the ball somewhere exact (on a bumper, in a hole, on the floor), it moves
// the ball object as code moves objects; the body follows at the next step.

#include "FlowFixture.hpp"

#include "config/sharedGeometry.hpp"
#include "engine/Physics.hpp"
#include "gameplay/loseMenu.hpp"
#include "gameplay/optionsMenu.hpp"
#include "gameplay/winMenu.hpp"
#include "main/globals.hpp"
#include "player.hpp"
#include "scenes/scene_pinball.hpp"
#include "utility/fileParsing.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

using namespace game;
using testing_support::FlowFixture;
using State = scene_pinball::BallState;

namespace {
const engine::Vec2 kBallStart{725, 896};
// Open space between the bumpers, where a ball with no gravity touches nothing.
const engine::Vec2 kFreeSpot{366, 560};
} // namespace

class Pinball : public FlowFixture {
protected:
    void SetUp() override {
        start();
        listen({"hideAd", "pinball_shoot_sound", "bumper_sound", "flipper_hit_sound", "button_sound",
                "game_over_sound", "win_egg_sound"});
    }
    // Enters the table the way the map does: through the hand-off scene.
    void enter() {
        TARGET_SCENE = "scene_pinball";
        go("scene_clean");
        ASSERT_TRUE(runUntilScene("scene_pinball"));
    }
    scene_pinball& table() { return static_cast<scene_pinball&>(*rt().scenes().currentScene()); }
    engine::ObjectRef flipper(bool left) { return table().asset(left ? "flipper_left" : "flipper_right"); }
    engine::Vec2 button(bool left) {
        return table().asset(left ? "bumper_left_btn" : "bumper_right_btn")->contentBounds().centre();
    }
    void press(bool left) {
        rt().input().touchBegan(button(left).x, button(left).y);
        rt().frame();
    }
    void release(bool left) {
        rt().input().touchEnded(button(left).x, button(left).y);
        rt().frame();
    }
    // A tap on a flipper button: its press shoots a waiting ball.
    void shoot() { tap(button(true).x, button(true).y); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            rt().frame();
    }
    bool runUntil(const std::function<bool()>& done, double maxMs = 10000) {
        const double end = rt().now() + maxMs;
        while (!done() && rt().now() < end)
            rt().frame();
        return done();
    }
    engine::Physics& physics() { return rt().physics(); }
    // Takes the ball out of gravity's hands and puts it at (x, y) with the given speed.
    void putBall(engine::Vec2 at, engine::Vec2 v = {0, 0}) {
        const engine::ImageRef b = table().ball();
        physics().setGravityScale(*b, 0);
        b->setPosition(at.x, at.y);
        physics().setLinearVelocity(*b, v.x, v.y);
    }
    // Drops the ball onto the floor under the table and waits for the next ball (or the end).
    void loseOnTheFloor() {
        const int before = table().ballsLeft();
        putBall({384, 1380}, {0, 600});
        ASSERT_TRUE(runUntil([&] { return table().ballsLeft() == before - 1; }));
    }
    // One contact with an object: the ball comes at it from just above and is taken away at
    // once.
    void touchOnce(const engine::ObjectRef& target) {
        const engine::Bounds b = target->contentBounds();
        const int soundsBefore = count("bumper_sound");
        putBall({b.centre().x, b.yMin - 14}, {0, 300});
        ASSERT_TRUE(runUntil([&] { return count("bumper_sound") > soundsBefore; }, 1000)) << target->name;
        putBall(kFreeSpot);
    }
    // A button of a popup, by its picture.
    static engine::ObjectRef popupButton(const engine::GroupRef& popup, const std::string& picture) {
        for (const auto& c : popup->children())
            if (c->kind() == engine::Kind::Image &&
                static_cast<engine::Image&>(*c).filename.find(picture) != std::string::npos)
                return c;
        return nullptr;
    }
    // Only this object scores, and it scores `value`.
    void onlyScorer(const std::string& name, double value) {
        for (const auto& child : table().view->children())
            child->props.erase("score");
        table().asset(name)->props["score"] = value;
    }
    double rest(bool left) { return flipper(left)->props.at(left ? "maxRot" : "minRot").asNumber(); }
};

TEST_F(Pinball, PlayedByTouchFromTheHandOffToTheLosePopupAndAgain) {
    enter();
    EXPECT_EQ(count("hideAd"), 1);
    scene_pinball& t = table();
    EXPECT_TRUE(t.ballReady());
    EXPECT_EQ(t.ball()->x, kBallStart.x);
    EXPECT_EQ(t.ball()->y, kBallStart.y);
    EXPECT_TRUE(t.asset("spring1")->isVisible);
    EXPECT_FALSE(t.asset("spring2")->isVisible);
    EXPECT_EQ(t.ballsLeft(), 3);

    shoot();
    EXPECT_EQ(count("pinball_shoot_sound"), 1);
    frames(3);
    EXPECT_LT(t.ball()->y, kBallStart.y - 100);
    EXPECT_TRUE(t.asset("spring2")->isVisible);
    EXPECT_FALSE(t.asset("spring1")->isVisible);

    // A flipper held goes up and stays up; let go, it comes back.
    press(false);
    frames(8);
    EXPECT_EQ(flipper(false)->rotation, rest(false) + 50);
    release(false);
    frames(5);
    EXPECT_EQ(flipper(false)->rotation, rest(false));

    // Every ball is shot and left to fall; the table scores on its own along the way.
    bool labelShown = false;
    ASSERT_TRUE(runUntil(
        [&] {
            labelShown |= t.asset("double_label")->isVisible;
            if (t.ballReady()) shoot();
            return t.ballState() == State::GameOver;
        },
        180000));
    EXPECT_FALSE(labelShown);
    EXPECT_GT(t.score(), 0);
    EXPECT_LT(t.score(), scene_pinball::kScoreToWin);
    EXPECT_GT(count("bumper_sound"), 0);
    EXPECT_EQ(count("pinball_shoot_sound"), 3);
    EXPECT_EQ(t.ballsLeft(), 0);
    ASSERT_NE(loseMenu::group(), nullptr);
    EXPECT_EQ(winMenu::group(), nullptr);
    EXPECT_EQ(count("game_over_sound"), 1);

    // The score on screen is the score, one red digit text each.
    const engine::ObjectRef digits = [&] {
        for (const auto& c : t.view->children())
            if (c->name == "score") return c;
        return engine::ObjectRef{};
    }();
    ASSERT_NE(digits, nullptr);
    std::string shown;
    double leftEdge = 1e9;
    for (const auto& d : std::static_pointer_cast<engine::Group>(digits)->children()) {
        shown = static_cast<engine::Text&>(*d).text + shown;
        EXPECT_EQ(d->fill.r, 1);
        EXPECT_EQ(d->fill.g, 0);
        EXPECT_LE(d->contentBounds().xMax, leftEdge) << "digits overlap";
        leftEdge = d->contentBounds().xMin;
    }
    EXPECT_EQ(shown, std::to_string(t.score()));

    // Restart plays the same table again from the start; leaving it stops its world.
    tapObject(popupButton(loseMenu::group(), "restart.png"));
    ASSERT_TRUE(runUntil([&] {
        return scene() == sceneId("scene_pinball") && !rt().scenes().inTransition() && table().ballReady() &&
               table().score() == 0;
    }));
    EXPECT_EQ(table().ballsLeft(), 3);
    EXPECT_EQ(count("hideAd"), 2);
    go("scene_map");
    EXPECT_FALSE(physics().isStarted());
}

TEST_F(Pinball, AFlippingPlayerReaches150AndWinsOneEggAPrizeAndALevel) {
    const auto before = fileParsing::getUserData();
    const int level = fileParsing::levelOf(before);
    bool won = false;
    for (std::uint32_t seed = 1; seed <= 12 && !won; ++seed) {
        rt().random().fixSeed(seed);
        enter();
        const auto r = pinballPlayer::playToEnd(rt(), pinballPlayer::Style::Flipping, seed, 600000);
        ASSERT_TRUE(r.finished);
        won = r.won;
        if (!won) {
            ASSERT_NE(loseMenu::group(), nullptr);
            EXPECT_LT(r.score, scene_pinball::kScoreToWin);
        }
    }
    ASSERT_TRUE(won) << "no win in twelve games of the flipping player";
    scene_pinball& t = table();
    EXPECT_GE(t.score(), scene_pinball::kScoreToWin);
    ASSERT_EQ(t.wonEggs().size(), 1u);
    const auto& kinds = geometry::kPrizeGameEggKinds;
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), t.wonEggs()[0]), kinds.end());
    ASSERT_NE(winMenu::group(), nullptr);
    int eggs = 0;
    for (const auto& c : winMenu::group()->children())
        eggs += c->name.rfind("egg", 0) == 0;
    EXPECT_EQ(eggs, 1);
    EXPECT_EQ(count("win_egg_sound"), 1);

    rt().advance(2500);
    const auto after = fileParsing::getUserData();
    EXPECT_EQ(fileParsing::levelOf(after), level + 1);
    int ownedBefore = 0, ownedAfter = 0;
    for (int n = 1; n <= NUM_PRIZES; ++n) {
        ownedBefore += fileParsing::isPrizeAwarded(before, n);
        ownedAfter += fileParsing::isPrizeAwarded(after, n);
    }
    EXPECT_EQ(ownedAfter, ownedBefore + 1);
}

TEST_F(Pinball, TheFirstTouchShootsTheBallAndMovesNoFlipper) {
    enter();
    const double left = flipper(true)->rotation, right = flipper(false)->rotation;
    press(true);
    EXPECT_FALSE(table().ballReady());
    EXPECT_EQ(physics().gravityScale(*table().ball()), 1);
    frames(6); // the finger stays down
    EXPECT_EQ(flipper(true)->rotation, left);
    EXPECT_EQ(flipper(false)->rotation, right);
    EXPECT_EQ(table().movingFlipper(), nullptr);
    release(true);
    frames(6);
    EXPECT_EQ(flipper(true)->rotation, left);
    // The next touch works the flipper.
    press(true);
    EXPECT_EQ(flipper(true)->rotation, left - 10);
    EXPECT_EQ(count("pinball_shoot_sound"), 1);
}

// The ball's speed one frame after the shot gives the impulse back: a whole number, 19 to 25.
TEST_F(Pinball, ShotsAreWholeNumberImpulsesFrom19To25) {
    std::set<long> seen;
    for (std::uint32_t seed = 1; seed <= 16; ++seed) {
        rt().random().fixSeed(seed);
        enter();
        shoot();
        const engine::ImageRef b = table().ball();
        const double vy = physics().linearVelocity(*b).y / engine::Physics::kUnitsPerMetre; // m/s
        const double impulse = physics().mass(*b) * (-vy + scene_pinball::kGravity / 30);
        SCOPED_TRACE(seed);
        EXPECT_NEAR(impulse, std::round(impulse), 0.05);
        EXPECT_GE(std::lround(impulse), scene_pinball::kLaunchImpulseMin);
        EXPECT_LE(std::lround(impulse), scene_pinball::kLaunchImpulseMax);
        seen.insert(std::lround(impulse));
    }
    EXPECT_GE(seen.size(), 4u) << "shots should differ in height";
}

TEST_F(Pinball, AHeldFlipperRisesFiftyDegreesInFiveFramesStaysUpAndComesBackInFive) {
    enter();
    shoot();
    putBall(kFreeSpot);
    for (bool left : {true, false}) {
        SCOPED_TRACE(left ? "left" : "right");
        const double r = flipper(left)->rotation;
        const double up = left ? -10 : 10; // left turns counter-clockwise, right clockwise
        press(left);
        for (int k = 1; k <= 8; ++k) {
            EXPECT_EQ(flipper(left)->rotation, r + up * std::min(k, 5)) << "frame " << k;
            rt().frame();
        }
        EXPECT_EQ(flipper(left)->props.at("strPhase").asString(), "held");
        release(left);
        for (int k = 1; k <= 6; ++k) {
            EXPECT_EQ(flipper(left)->rotation, r + up * std::max(4 - k + 1, 0)) << "frame " << k;
            rt().frame();
        }
        EXPECT_EQ(flipper(left)->props.at("strPhase").asString(), "release");
        EXPECT_EQ(table().movingFlipper(), nullptr);
    }
}

TEST_F(Pinball, OnlyOneFlipperMovesAtATimeAndTheOtherStaysWhereItWas) {
    enter();
    shoot();
    putBall(kFreeSpot);
    const double left = flipper(true)->rotation, right = flipper(false)->rotation;
    press(true);
    rt().frame();
    EXPECT_EQ(flipper(true)->rotation, left - 20);
    // One finger: the left button is let go and the right one pressed in the same frame.
    rt().input().touchEnded(button(true).x, button(true).y);
    rt().input().touchBegan(button(false).x, button(false).y);
    frames(6);
    EXPECT_EQ(flipper(false)->rotation, right + 50);
    EXPECT_EQ(flipper(true)->rotation, left - 20);
    release(false);
    frames(6);
    EXPECT_EQ(flipper(false)->rotation, right);
    EXPECT_EQ(flipper(true)->rotation, left - 20); // until its own button is next touched
    press(true);
    frames(2);
    EXPECT_EQ(flipper(true)->rotation, left - 50);
}

TEST_F(Pinball, AScoringObjectScoresEachTimeContactBeginsAndOnlyBumpersPulse) {
    enter();
    shoot();
    struct Case {
        const char* name;
        bool pulses;
    };
    for (const Case c : {Case{"bumper9", true}, Case{"bumper1", true}, Case{"left_bumper_box1", false},
                         Case{"bumper2", false}}) {
        SCOPED_TRACE(c.name);
        const engine::ObjectRef target = table().asset(c.name);
        ASSERT_TRUE(target->props.count("score"));
        const int value = static_cast<int>(target->props.at("score").asNumber());
        for (int k = 0; k < 3; ++k) {
            const int before = table().score();
            touchOnce(target);
            EXPECT_EQ(table().score(), before + value);
            frames(2);
            EXPECT_EQ(target->xScale > 1.05, c.pulses);
            rt().advance(400); // the pulse is over
            EXPECT_EQ(target->xScale, 1);
        }
    }
    // A wall scores nothing.
    const int before = table().score(), sounds = count("bumper_sound");
    putBall({366, 130}, {0, -400});
    frames(10);
    EXPECT_EQ(table().score(), before);
    EXPECT_EQ(count("bumper_sound"), sounds);
}

TEST_F(Pinball, ABallLostIntoEitherHoleCountsLikeOneOffTheBottom) {
    for (const char* target : {"hole1", "hole2", "ground"}) {
        SCOPED_TRACE(target);
        enter();
        shoot();
        frames(2);
        const engine::ObjectRef t =
            std::string(target) == "ground" ? table().ground() : table().asset(target);
        const engine::ImageRef lost = table().ball();
        putBall({t->x, t->y - (std::string(target) == "ground" ? 40 : 0)}, {0, 300});
        ASSERT_TRUE(runUntil([&] { return table().ballState() == State::Draining; }, 1000));
        frames(1);
        EXPECT_FALSE(physics().isBodyActive(*lost));
        rt().advance(430); // the glide
        EXPECT_NEAR(lost->x, t->x, 0.01);
        EXPECT_NEAR(lost->y, t->y, 0.01);
        ASSERT_TRUE(runUntil([&] { return table().ballReady(); }, 1000));
        EXPECT_EQ(table().ballsLeft(), 2);
        EXPECT_NE(table().ball(), lost);
        EXPECT_TRUE(lost->isRemoved());
        EXPECT_EQ(table().ball()->x, kBallStart.x);
        EXPECT_EQ(table().ball()->y, kBallStart.y);
        EXPECT_FALSE(table().asset("double_label")->isVisible);
    }
}

TEST_F(Pinball, ABallInAHoleAndOnTheFloorAtOnceIsLostOnce) {
    enter();
    shoot();
    frames(2);
    // The hole is moved down onto the floor, and the ball put where it overlaps both.
    table().asset("hole1")->setPosition(384, 1390);
    putBall({384, 1384});
    ASSERT_TRUE(runUntil([&] { return table().ballReady(); }, 2000));
    EXPECT_EQ(table().ballsLeft(), 2);
    rt().advance(2000);
    EXPECT_EQ(table().ballsLeft(), 2);
    EXPECT_TRUE(table().ballReady());
}

TEST_F(Pinball, NoBallStaysOnTheTableForEver) {
    {
        SCOPED_TRACE("stopped");
        enter();
        shoot();
        putBall(kFreeSpot);
        rt().advance(scene_pinball::kStallMs - 500);
        EXPECT_EQ(table().ballState(), State::InPlay);
        ASSERT_TRUE(runUntil([&] { return table().ballsLeft() == 2; }, 3000));
    }
    {
        SCOPED_TRACE("held up by a finger on a flipper button");
        shoot();
        putBall(kFreeSpot);
        press(false);
        rt().advance(2 * scene_pinball::kStallMs);
        EXPECT_EQ(table().ballState(), State::InPlay);
        release(false);
        ASSERT_TRUE(runUntil([&] { return table().ballsLeft() == 1; }, scene_pinball::kStallMs + 1000));
    }
    {
        SCOPED_TRACE("out through a gap");
        engine::console::Capture lines;
        shoot();
        putBall({-200, 500}, {-300, 0});
        ASSERT_TRUE(runUntil([&] { return table().ballState() == State::GameOver; }, 3000));
        EXPECT_EQ(lines.count("PINBALL: the ball left the table"), 1u);
        EXPECT_NE(loseMenu::group(), nullptr);
    }
}

TEST_F(Pinball, A149LosesAnd150Wins) {
    for (const int score : {149, 150}) {
        SCOPED_TRACE(score);
        enter();
        shoot();
        onlyScorer("bumper9", score);
        touchOnce(table().asset("bumper9"));
        ASSERT_EQ(table().score(), score);
        for (int ball = 0; ball < 3; ++ball) {
            if (table().ballReady()) shoot();
            loseOnTheFloor();
            runUntil([&] { return table().ballReady() || table().ballState() == State::GameOver; }, 1000);
        }
        ASSERT_EQ(table().ballState(), State::GameOver);
        const bool won = score >= 150;
        EXPECT_EQ(winMenu::group() != nullptr, won);
        EXPECT_EQ(loseMenu::group() != nullptr, !won);
        EXPECT_EQ(table().wonEggs().size(), won ? 1u : 0u);
        if (!won) {
            EXPECT_EQ(shadowText(loseMenu::group(), "standing"), "149 of 150");
        }
    }
}

// The pause popup holds the table where it stands: the ball in the air, its speed, the score,
// a bumper's pulse and the flippers. Resume goes on from that very frame, and time spent
// paused counts neither towards the stall watch nor towards the ball's time in play.
TEST_F(Pinball, ThePausePopupHoldsTheTableAndResumeGoesOnFromTheSameFrame) {
    enter();
    shoot();
    frames(10); // up the lane, in the air
    tapObject(table().asset("button_pause"));
    ASSERT_NE(optionsMenu::group(), nullptr);
    EXPECT_EQ(count("button_sound"), 1);
    EXPECT_TRUE(rt().isHeld("pause"));
    EXPECT_EQ(shadowText(optionsMenu::group(), "standing"), std::to_string(table().score()) + " of 150");

    const engine::ImageRef ball = table().ball();
    const engine::Vec2 at{ball->x, ball->y};
    const engine::Vec2 v = physics().linearVelocity(*ball);
    const int score = table().score();
    const double inPlay = table().ballTimeInPlay();
    const double flip = flipper(true)->rotation;
    // A held press (not a tap, which would close the popup) on the flipper button.
    press(true);
    rt().input().touchMoved(button(true).x + 30, button(true).y);
    frames(150); // longer than the stall watch's patience
    rt().input().touchEnded(button(true).x + 30, button(true).y);
    rt().frame();
    EXPECT_EQ(ball->x, at.x);
    EXPECT_EQ(ball->y, at.y);
    EXPECT_EQ(table().score(), score);
    EXPECT_EQ(table().ballState(), State::InPlay);
    EXPECT_EQ(table().ballTimeInPlay(), inPlay);
    EXPECT_EQ(flipper(true)->rotation, flip); // the popup took the touch

    tapObject(popupButton(optionsMenu::group(), "resume.png"));
    EXPECT_EQ(optionsMenu::group(), nullptr);
    EXPECT_FALSE(rt().suspended());
    // The tap's frame was the first one played again: one frame of gravity on the speed held.
    const engine::Vec2 after = physics().linearVelocity(*ball);
    const double gravityPerFrame =
        scene_pinball::kGravity * engine::Physics::kUnitsPerMetre * rt().frameMs() / 1000;
    EXPECT_NEAR(after.x, v.x, 1e-3);
    EXPECT_NEAR(after.y, v.y + gravityPerFrame, 1e-3);
    frames(2);
    EXPECT_NE(ball->y, at.y);
    EXPECT_EQ(table().ballState(), State::InPlay);
}

// A finger held on a flipper through a drain lets go by launching the next ball: that flipper
// comes down, and is at rest for the whole of the next ball.
TEST_F(Pinball, AFlipperHeldThroughADrainIsAtRestOnTheNextBall) {
    enter();
    shoot();
    frames(3);
    press(true);
    frames(6);
    ASSERT_EQ(flipper(true)->rotation, flipper(true)->props.at("minRot").asNumber()); // raised
    loseOnTheFloor();
    ASSERT_TRUE(table().ballReady());
    release(true); // the finger comes off: this launches the new ball
    EXPECT_EQ(count("pinball_shoot_sound"), 2);
    EXPECT_EQ(table().ballState(), State::InPlay);
    frames(6);
    EXPECT_EQ(flipper(true)->rotation, rest(true));
    EXPECT_EQ(flipper(true)->props.at("strPhase").asString(), "release");
    EXPECT_EQ(rt().input().focus(), nullptr);
}

// The touch that launches a ball may slide off its button and end elsewhere: the stall watch
// still learns that the finger has gone, and a ball stopped on the table is lost.
TEST_F(Pinball, ALaunchingTouchThatEndsOffItsButtonLetsTheStallWatchWork) {
    enter();
    rt().input().touchBegan(button(true).x, button(true).y);
    rt().frame();
    ASSERT_EQ(table().ballState(), State::InPlay);
    rt().input().touchMoved(384, 300);
    rt().frame();
    rt().input().touchEnded(384, 300);
    rt().frame();
    putBall(kFreeSpot);
    ASSERT_TRUE(runUntil([&] { return table().ballsLeft() == 2; }, scene_pinball::kStallMs + 2000))
        << "a stopped ball stayed in play";
}

// The top bar shows the balls of the game; each lost ball is heard at once and goes dark there.
TEST_F(Pinball, TheBallsLeftShowAndALostBallIsHeard) {
    enter();
    const auto lit = [&] {
        int n = 0;
        for (const auto& icon : table().ballsLeftIcons())
            n += icon->alpha == 1;
        return n;
    };
    ASSERT_EQ(table().ballsLeftIcons().size(), 3u);
    EXPECT_EQ(lit(), 3);
    listen({"incorrect_sound"});
    for (int lost = 1; lost <= 2; ++lost) {
        shoot();
        frames(3);
        putBall({384, 1380}, {0, 600});
        ASSERT_TRUE(runUntil([&] { return table().ballState() == State::Draining; }, 1000));
        EXPECT_EQ(count("incorrect_sound"), lost);
        ASSERT_TRUE(runUntil([&] { return table().ballsLeft() == 3 - lost; }));
        EXPECT_EQ(lit(), 3 - lost);
    }
}

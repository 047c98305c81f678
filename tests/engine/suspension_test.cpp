#include "testRuntime.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct Tagged : Scene {
    explicit Tagged(std::vector<std::string> t) { tags = std::move(t); }
    void create(const Fields&) override {
        ball = std::make_shared<RectShape>(10, 10);
        view->insert(ball);
    }
    RectRef ball;
};

struct Fixture {
    std::unique_ptr<Runtime> rt = testing_support::makeRuntime();
    std::vector<std::string> ran;
    std::vector<bool> flips;
    Fixture() {
        for (const char* n : {"a", "b"})
            rt->scenes().registerScene(n, [n] {
                return std::make_unique<Tagged>(std::vector<std::string>{n, std::string(n) + "-swing"});
            });
        rt->bus().addEventListener("suspension", makeListener([this](const Event& e) {
                                       flips.push_back(e.get("active").asBool());
                                   }));
        go("a");
    }
    void go(const char* name) {
        rt->scenes().gotoScene(name, Effect::None);
        rt->frame();
    }
    Tagged& scene() { return *static_cast<Tagged*>(rt->scenes().currentScene()); }
};

} // namespace

// The scene's tweens and timers stand still under a hold and go on from the same point after it;
// the game's own pause of a tag outlasts the hold; untagged work (the overlay's) keeps running.
TEST(Suspension, TheSceneStandsStillAndGoesOnFromTheSameFrame) {
    Fixture f;
    auto& rt = *f.rt;
    rt.tweens().to(f.scene().ball, {.x = 300}, {.time = 1000, .tag = "a"});
    rt.timers().performWithDelay(
        500, [&] { f.ran.push_back("a-timer"); }, 1, "a");
    rt.tweens().to(f.scene().ball, {.rotation = 90}, {.time = 1000, .tag = "a-swing"});
    rt.tweens().pauseTag("a-swing"); // frozen by the game itself
    rt.timers().performWithDelay(300, [&] { f.ran.push_back("overlay"); });
    rt.advance(200);
    const double x = f.scene().ball->x;
    EXPECT_GT(x, 0);

    rt.suspend("pause", HoldScope::Scene);
    rt.suspend("pause", HoldScope::Scene); // one hold by one reason
    EXPECT_TRUE(rt.suspended());
    EXPECT_TRUE(rt.isTagSuspended("a"));
    rt.advance(2000);
    EXPECT_EQ(f.scene().ball->x, x);
    EXPECT_EQ(f.ran, std::vector<std::string>{"overlay"});

    rt.suspend("interstitial");
    rt.resume("pause"); // still covered by the other hold
    rt.advance(500);
    EXPECT_EQ(f.scene().ball->x, x);
    rt.resume("interstitial");
    EXPECT_FALSE(rt.suspended());
    rt.frame();
    EXPECT_NEAR(f.scene().ball->x, x + 300.0 / 30, 1e-6); // one frame on from where it stood
    rt.advance(400);
    EXPECT_EQ(f.ran, (std::vector<std::string>{"overlay", "a-timer"}));
    EXPECT_EQ(f.scene().ball->rotation, 0); // the game's pause holds
    EXPECT_EQ(f.flips, (std::vector<bool>{true, false}));
}

TEST(Suspension, PhysicsPausesOnlyIfItRanAndResumesOnlyWhatItPaused) {
    Fixture f;
    auto& rt = *f.rt;
    rt.physics().start(0, 9.8);
    auto& ball = f.scene().ball;
    BodyDef def;
    def.type = BodyType::Dynamic;
    ASSERT_TRUE(rt.physics().addBody(ball, def));
    rt.advance(200);
    const double y = ball->y;
    rt.suspend("focus");
    EXPECT_TRUE(rt.physics().isPaused());
    rt.advance(1000);
    EXPECT_EQ(ball->y, y);
    rt.resume("focus");
    EXPECT_FALSE(rt.physics().isPaused());
    rt.advance(200);
    EXPECT_GT(ball->y, y);

    rt.physics().pause(); // the game's own pause
    rt.suspend("focus");
    rt.resume("focus");
    EXPECT_TRUE(rt.physics().isPaused());
}

// A scene's hold ends with the scene; a game-wide hold carries over to the scene entered under it,
// and the world of the scene left stays paused when the hold goes.
TEST(Suspension, HoldsAcrossSceneChanges) {
    Fixture f;
    auto& rt = *f.rt;
    rt.physics().start();
    rt.suspend("pause", HoldScope::Scene);
    f.go("b");
    EXPECT_FALSE(rt.suspended());
    EXPECT_EQ(f.flips, (std::vector<bool>{true, false}));
    EXPECT_TRUE(rt.physics().isPaused()); // paused by the change, as without the hold

    rt.suspend("interstitial");
    f.go("a");
    EXPECT_TRUE(rt.suspended());
    EXPECT_TRUE(rt.isTagSuspended("a"));
    EXPECT_FALSE(rt.isTagSuspended("b"));
    rt.tweens().to(f.scene().ball, {.x = 300}, {.time = 1000, .tag = "a"});
    rt.advance(500);
    EXPECT_EQ(f.scene().ball->x, 0);
    rt.resume("interstitial");
    rt.advance(500);
    EXPECT_GT(f.scene().ball->x, 0);
    EXPECT_TRUE(rt.physics().isPaused()); // scene a never started it again
}

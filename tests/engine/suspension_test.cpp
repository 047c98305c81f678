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

// Sound holds with the game: under every cover of the whole game the output stops; under a
// scene's own cover (the pause popup) the sounds that were playing pause and the others (the
// music) play on. Each goes on from the point it had reached, and the channel stays busy.
TEST(Suspension, SoundHoldsWithTheGameAndGoesOnWhereItWas) {
    struct Case {
        const char* reason;
        HoldScope scope;
        bool outputHeld, musicPlays;
    };
    const Case cases[] = {
        {"pause", HoldScope::Scene, false, true}, {"interstitial", HoldScope::Game, true, false},
        {"focus", HoldScope::Game, true, false},  {"minimised", HoldScope::Game, true, false},
        {"hidden", HoldScope::Game, true, false},
    };
    constexpr int kLoop = 3, kMusic = 31;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        RecordingAudio* audio = nullptr;
        testing_support::RuntimeOptions o;
        o.audio = &audio;
        auto rt = testing_support::makeRuntime(o);
        rt->setSceneSoundChannels(1, 30);
        const SoundId loop = audio->load("machine.wav"), music = audio->load("music.mp3"),
                      click = audio->load("button.mp3");
        audio->play(kLoop, loop, -1);
        audio->play(kMusic, music, -1);
        rt->advance(1000);
        const double loopAt = audio->position(kLoop), musicAt = audio->position(kMusic);

        rt->suspend(c.reason, c.scope);
        EXPECT_EQ(audio->outputHeld(), c.outputHeld);
        EXPECT_TRUE(audio->isChannelPaused(kLoop));
        EXPECT_FALSE(audio->isChannelPaused(kMusic)); // the music holds only with the output
        EXPECT_TRUE(audio->isChannelActive(kLoop));   // busy still: no sound takes its channel
        audio->play(4, click, 0);                     // a sound asked for under the cover
        rt->advance(2000);
        EXPECT_EQ(audio->position(kLoop), loopAt);
        EXPECT_EQ(audio->position(kMusic) > musicAt, c.musicPlays);
        EXPECT_EQ(audio->isChannelActive(4), c.outputHeld); // a scene's cover lets its clicks play

        const double musicHeldAt = audio->position(kMusic);
        rt->resume(c.reason);
        EXPECT_FALSE(audio->outputHeld());
        EXPECT_FALSE(audio->isChannelPaused(kLoop));
        rt->frame();
        EXPECT_NEAR(audio->position(kLoop), loopAt + rt->frameMs(), 1e-6);
        EXPECT_NEAR(audio->position(kMusic), musicHeldAt + rt->frameMs(), 1e-6);
    }
}

// Covers on top of each other: the output stays held until the last game-wide hold goes, and the
// paused sounds until the last hold of any kind (a change of scene ends a scene's hold).
TEST(Suspension, SoundComesBackOnlyWhenTheLastCoverGoes) {
    Fixture f;
    auto& rt = *f.rt;
    auto* audio = static_cast<RecordingAudio*>(&rt.audio());
    rt.setSceneSoundChannels(1, 30);
    audio->play(2, audio->load("machine.wav"), -1);
    rt.suspend("pause", HoldScope::Scene);
    rt.suspend("focus");
    EXPECT_TRUE(audio->outputHeld());
    rt.resume("focus");
    EXPECT_FALSE(audio->outputHeld());
    EXPECT_TRUE(audio->isChannelPaused(2)); // the popup is still up
    rt.suspend("interstitial");
    f.go("b"); // quit from the popup, under the ad
    EXPECT_FALSE(rt.isHeld("pause"));
    EXPECT_TRUE(audio->outputHeld());
    rt.resume("interstitial");
    EXPECT_FALSE(audio->outputHeld());
    EXPECT_FALSE(audio->isChannelPaused(2));
}

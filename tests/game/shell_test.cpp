#include "GameFixture.hpp"

#include "main/globals.hpp"
#include "utility/fileParsing.hpp"

using namespace game;
using testing_support::GameFixture;

namespace {
// Stands in for a scene in these tests; the real ones are tested with their own flows.
struct Blank : engine::Scene {};
} // namespace

class Shell : public GameFixture {
protected:
    int interstitials = 0;
    void startCounting() {
        rt().bus().addEventListener("showInterstitial",
                                    engine::makeListener([this](const engine::Event&) { ++interstitials; }));
    }
    void stub(const std::string& bare) {
        rt().scenes().registerScene(sceneId(bare), [] { return std::make_unique<Blank>(); });
    }
};

TEST_F(Shell, StartUpSetsTheGlobalsWritesTheRecordAndEntersTheMenu) {
    MUSIC_MUTED = SOUND_MUTED = true; // a previous run's choice does not carry over
    start();
    EXPECT_TRUE(rt().platform().statusBarHidden());
    EXPECT_EQ(MAIN_FONT, "CartoonistKooky.otf");
    EXPECT_EQ(DIGITAL_FONT, "digital-7.ttf");
    EXPECT_EQ(NUM_PRIZES, 98);
    EXPECT_FALSE(MUSIC_MUTED);
    EXPECT_FALSE(SOUND_MUTED);
    EXPECT_TRUE(ENABLE_DEMO_GAME_BUTTON);
    EXPECT_FALSE(DEMO_GAME_URL.empty());
    EXPECT_FALSE(MORE_GAMES_LINK.empty());
    ASSERT_EQ(WATERFALL_ORDER.size(), 2u);
    EXPECT_EQ(WATERFALL_ORDER[0].adType, "applovin");
    EXPECT_TRUE(WATERFALL_ORDER[0].BANNER_ID.empty());
    EXPECT_EQ(WATERFALL_ORDER[1].adType, "admob");
    EXPECT_EQ(TARGET_SCENE, "scene_menu");
    EXPECT_EQ(scene(), "scenes.scene_menu");
    EXPECT_TRUE(std::filesystem::exists(documents / "userShopData.json"));
}

TEST_F(Shell, DeviceKeepsProgressAndTheSimulatorStartsOver) {
    start();
    fileParsing::incrementLevel();
    start(); // the same documents folder, as a device would have
    EXPECT_EQ(fileParsing::getUserLevel(), 2);
    start(/*simulator=*/true);
    EXPECT_EQ(fileParsing::getUserLevel(), 1);
}

TEST_F(Shell, EveryFourthCountedChangeAsksForAnInterstitial) {
    start(); // the menu is the first change, seen on the next frame
    startCounting();
    for (const char* s : {"scene_map", "scene_claw"})
        stub(s);
    rt().frame();
    EXPECT_EQ(sceneCounter::count(), 1);

    changeScene("scene_map", {}, engine::Effect::SlideLeft);
    ASSERT_TRUE(runUntilScene("scene_map"));
    rt().frame();
    EXPECT_EQ(sceneCounter::count(), 2);

    TARGET_SCENE = "scene_claw";
    changeScene("scene_clean", {}, engine::Effect::Fade);
    ASSERT_TRUE(runUntilScene("scene_clean"));
    EXPECT_EQ(sceneCounter::count(), 2); // the hand-off scene is not counted
    ASSERT_TRUE(runUntilScene("scene_claw"));
    rt().frame();
    EXPECT_EQ(sceneCounter::count(), 3);
    EXPECT_EQ(interstitials, 0);

    changeScene("scene_map");
    ASSERT_TRUE(runUntilScene("scene_map"));
    rt().frame();
    EXPECT_EQ(interstitials, 1);
    EXPECT_EQ(sceneCounter::count(), 0);

    // A restart through the hand-off scene counts the game again.
    TARGET_SCENE = "scene_claw";
    changeScene("scene_clean");
    ASSERT_TRUE(runUntilScene("scene_claw"));
    rt().frame();
    EXPECT_EQ(sceneCounter::count(), 1);
}

TEST_F(Shell, HandOffWaits200msAfterItsEntryTransition) {
    start();
    stub("scene_claw");
    TARGET_SCENE = "scene_claw";
    changeScene("scene_clean", {{"ignored", true}}, engine::Effect::Fade);
    rt().frame(); // the change starts at this frame's scene step
    const double transitionEnd = rt().now() + engine::SceneManager::kDefaultEffectTime;
    while (rt().scenes().inTransition())
        rt().frame();
    EXPECT_NEAR(rt().now(), transitionEnd, 1e-6);
    double entered = -1;
    while (rt().now() < transitionEnd + 1000 && entered < 0) {
        rt().frame();
        if (scene() == "scenes.scene_claw") entered = rt().now();
    }
    // The timer fires on the frame 200 ms after the transition ended; the change is carried
    // out at that frame's scene step.
    EXPECT_NEAR(entered - transitionEnd, 200, 1e-6);
}

// A hand-off with nowhere to go must not strand the player on the empty hand-off scene.
TEST_F(Shell, HandOffWithNoSuchTargetSaysSoAndReturnsToTheMap) {
    start();
    for (const char* target : {"scene_nowhere", "scene_clean"}) {
        SCOPED_TRACE(target);
        TARGET_SCENE = target;
        changeScene("scene_clean");
        engine::console::Capture cap;
        ASSERT_TRUE(runUntilScene("scene_clean"));
        ASSERT_TRUE(runUntilScene("scene_map", 1000));
        EXPECT_EQ(cap.count("SCENE NOT FOUND: scenes." + std::string(target) + " (back to scenes.scene_map)"),
                  1u)
            << (cap.lines().empty() ? "" : cap.lines().front());
        rt().advance(1000);
        EXPECT_EQ(scene(), "scenes.scene_map");
    }
}

TEST_F(Shell, UnknownSceneWritesOneLineAndStays) {
    start();
    engine::console::Capture cap;
    EXPECT_FALSE(changeScene("scene_nowhere"));
    rt().frame();
    EXPECT_EQ(scene(), "scenes.scene_menu");
    EXPECT_EQ(cap.lines().size(), 1u);
}

TEST_F(Shell, ResumeHidesTheBusyIndicator) {
    start();
    rt().platform().setBusyIndicator(true);
    rt().applicationSuspend();
    EXPECT_TRUE(rt().platform().busyIndicator());
    rt().applicationResume();
    EXPECT_FALSE(rt().platform().busyIndicator());
}

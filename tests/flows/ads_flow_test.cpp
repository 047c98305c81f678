// Ads in play, on the desktop's simulated networks, through real taps: the interstitial that
// every fourth scene change brings and its close button, the banners of the menu and the
// claw game, the second network serving when the first one fails, and the ways a slow or
// failing network must not take the game away from the player.
#include "AdsFixture.hpp"
#include "coinrollPlayer.hpp"

#include "gameplay/optionsMenu.hpp"
#include "main/globals.hpp"
#include "main/main.hpp"
#include "scenes/scene_coinroll.hpp"
#include "scenes/scene_map.hpp"
#include "scenes/scene_pinball.hpp"

using namespace game;
using engine::SimulatedAdNetwork;
using testing_support::AdsFixture;

// A simulated network's behaviour, the rest as the desktop's.
struct NetShape {
    double initMs = 300, loadMs = 400;
    bool failLoads = false, failInit = false;
    engine::SimulatedAdOptions options() const {
        engine::SimulatedAdOptions o;
        o.initMs = initMs;
        o.loadMs = loadMs;
        o.failLoads = failLoads;
        o.failInit = failInit;
        return o;
    }
};

class AdsFlow : public AdsFixture {
protected:
    void startWith(NetShape applovinShape, NetShape admobShape) {
        startWithNetworks(applovinShape.options(), admobShape.options());
    }
    scene_map& map() { return static_cast<scene_map&>(*rt().scenes().currentScene()); }
    // From the menu, through the hand-off, into a game: one change of screen.
    void enterGame(const std::string& bare) {
        TARGET_SCENE = bare;
        go("scene_clean");
        ASSERT_TRUE(runUntilScene(bare));
    }
    // The overlay's order: whether the interstitial is drawn above every banner.
    bool interstitialOnTop() {
        const auto& layers = rt().overlay()->children();
        size_t lastBanner = 0, firstInterstitial = layers.size();
        for (size_t i = 0; i < layers.size(); ++i) {
            const auto& g = static_cast<const engine::Group&>(*layers[i]);
            if (findGroup(g, Net::kBannerName)) lastBanner = i;
            if (findGroup(g, Net::kInterstitialName)) firstInterstitial = std::min(firstInterstitial, i);
        }
        return firstInterstitial < layers.size() && firstInterstitial > lastBanner;
    }
};

TEST_F(AdsFlow, TheFourthSceneChangeBringsAnInterstitialThatClosesAndPlayGoesOn) {
    startWithAds(engine::SimulatedAdMode::On);
    rt().advance(1000);
    EXPECT_FALSE(interstitial());
    fourChanges();
    auto ad = interstitial();
    ASSERT_TRUE(ad);
    EXPECT_EQ(servedBy(ad), "AppLovin test ad");
    // The token beneath it does not open the wheel while the ad is up.
    tapObject(map().token());
    rt().advance(500);
    EXPECT_FALSE(map().overlay()->isVisible);

    tapClose();
    rt().frame();
    EXPECT_FALSE(interstitial());
    tapObject(map().token());
    rt().advance(500);
    EXPECT_TRUE(map().overlay()->isVisible);
    EXPECT_FALSE(banner()); // the map asks for none
}

TEST_F(AdsFlow, TheMenuShowsABottomBannerTheClawGameATopOneAndTheMapNone) {
    startWithAds(engine::SimulatedAdMode::On);
    rt().advance(1000);
    ASSERT_TRUE(banner());
    EXPECT_EQ(banner()->props["edge"].asString(), "bottom");
    EXPECT_NEAR(banner()->contentBounds().yMax, 1136, 1e-9);
    EXPECT_EQ(servedBy(banner()), "AdMob test ad");
    // A tap on the banner opens the publisher's list of games.
    tap(384, 1120);
    EXPECT_EQ(rt().platform().openedUrls().back(), MORE_GAMES_LINK);

    tapPlay();
    ASSERT_TRUE(runUntilScene("scene_map"));
    EXPECT_FALSE(banner());
    go("scene_claw");
    rt().frame();
    ASSERT_TRUE(banner());
    EXPECT_EQ(banner()->props["edge"].asString(), "top");
    EXPECT_NEAR(banner()->contentBounds().yMin, 0, 1e-9);
}

TEST_F(AdsFlow, WithTheFirstNetworkFailingNothingShowsUntilAskedAndThenTheSecondServes) {
    startWithAds(engine::SimulatedAdMode::FailFirst);
    // AppLovin's own preload fails right after start-up; nobody has asked for an ad.
    engine::console::Capture console;
    rt().advance(5000);
    EXPECT_FALSE(interstitial());
    EXPECT_TRUE(console.contains("AD FAILED applovin interstitial: no fill"));

    fourChanges();
    ASSERT_TRUE(interstitial());
    EXPECT_EQ(servedBy(interstitial()), "AdMob test ad");
    tapClose();
    rt().advance(3000);
    EXPECT_FALSE(interstitial());
}

TEST_F(AdsFlow, WithEveryNetworkFailingNothingShowsAndPlayGoesOn) {
    startWithAds(engine::SimulatedAdMode::FailAll);
    rt().advance(1500);
    EXPECT_FALSE(banner());
    fourChanges();
    EXPECT_FALSE(interstitial());
    tapObject(map().token());
    rt().advance(500);
    EXPECT_TRUE(map().overlay()->isVisible);
}

TEST_F(AdsFlow, AQuickTapOnPlayLeavesTheMapWithoutTheMenusBannerAndHomeWorks) {
    startWithAds(engine::SimulatedAdMode::On);
    ASSERT_LT(rt().now(), 300); // the menu's banner is still loading
    tapPlay();
    ASSERT_TRUE(runUntilScene("scene_map"));
    rt().advance(2000);
    EXPECT_FALSE(banner());
    tapHome();
    ASSERT_TRUE(runUntilScene("scene_menu"));
    rt().advance(500);
    EXPECT_TRUE(banner()); // the menu asks again
}

TEST_F(AdsFlow, ASlowBannerLoadNeverLandsOnPlinkoAndItsButtonsWork) {
    startWith({}, {.loadMs = 8000});
    tapPlay();
    ASSERT_TRUE(runUntilScene("scene_map"));
    enterGame("scene_plinko");
    rt().advance(9000); // the menu's banner has loaded by now
    EXPECT_TRUE(admob->isLoaded(engine::AdKind::Banner));
    EXPECT_FALSE(banner());
    tap(698, 1080); // pause
    rt().advance(500);
    ASSERT_TRUE(optionsMenu::group());
    optionsMenu::close();
    rt().advance(500);
    tap(70, 1080); // home
    ASSERT_TRUE(runUntilScene("scene_map"));
}

TEST_F(AdsFlow, ABannerThatLandsUnderAnInterstitialLeavesItsCloseButtonWorking) {
    // AdMob's banners take long to load: the claw game's top banner arrives while the
    // interstitial of the fourth change is up.
    startWith({}, {.loadMs = 6000});
    tapPlay();
    ASSERT_TRUE(runUntilScene("scene_map"));
    tapHome();
    ASSERT_TRUE(runUntilScene("scene_menu"));
    enterGame("scene_claw");
    rt().frame();
    ASSERT_TRUE(interstitial());
    EXPECT_EQ(servedBy(interstitial()), "AppLovin test ad");
    ASSERT_FALSE(banner());
    const double end = rt().now() + 8000;
    while (!banner() && rt().now() < end)
        rt().frame();
    ASSERT_TRUE(banner());
    EXPECT_EQ(banner()->props["edge"].asString(), "top");
    EXPECT_TRUE(interstitialOnTop());
    shot("claw_banner_under_interstitial");
    tapClose();
    rt().frame();
    EXPECT_FALSE(interstitial());
    EXPECT_TRUE(banner());
}

TEST_F(AdsFlow, ANoFillAfterADisplayBringsOneInterstitialNotTwo) {
    startWith({}, {});
    tapPlay();
    ASSERT_TRUE(runUntilScene("scene_map"));
    tapHome();
    ASSERT_TRUE(runUntilScene("scene_menu"));
    // AppLovin has an interstitial ready, and its next preload will find no fill.
    applovin->setFailLoads(true);
    tapPlay();
    ASSERT_TRUE(runUntilScene("scene_map"));
    rt().advance(3000);
    ASSERT_EQ(interstitials().size(), 1u);
    EXPECT_EQ(servedBy(interstitial()), "AppLovin test ad");
    tapClose();
    rt().advance(3000);
    EXPECT_TRUE(interstitials().empty());
}

// AdMob asked before it has come up: it never answers, or it has failed to start. Either way
// the request ends, and the next fourth change is served.
struct SilentStart {
    const char* name;
    NetShape admob;
    friend void PrintTo(const SilentStart& s, std::ostream* os) { *os << s.name; }
};

class AdMobSilentBeforeInitialising : public AdsFlow, public ::testing::WithParamInterface<SilentStart> {};

TEST_P(AdMobSilentBeforeInitialising, TheRequestAtTheEighthChangeIsStillServed) {
    startWith({.failLoads = true}, GetParam().admob);
    fourChanges(); // AppLovin finds no fill, AdMob is asked and says nothing useful
    rt().advance(11000);
    EXPECT_FALSE(interstitial());
    applovin->setFailLoads(false);
    tapHome();
    ASSERT_TRUE(runUntilScene("scene_menu"));
    fourChanges(); // the fifth to the eighth
    ASSERT_TRUE(interstitial());
    EXPECT_EQ(servedBy(interstitial()), "AppLovin test ad");
}

INSTANTIATE_TEST_SUITE_P(Starts, AdMobSilentBeforeInitialising,
                         ::testing::Values(SilentStart{"NeverAnswers", {.initMs = 1e9}},
                                           SilentStart{"FailsToStart", {.failInit = true}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Under an interstitial the game stands still, as a phone's game does under the SDK's own
// activity, and it goes on from the same frame once the ad is closed.
class UnderAnInterstitial : public AdsFlow {
protected:
    // Shows an interstitial now, checks that nothing moves for two seconds under it, closes it
    // and checks that play goes on. `where` is what moves in play.
    void expectStillUnderAnInterstitial(const std::function<std::vector<double>()>& where) {
        const auto before = where();
        ShowAds();
        ASSERT_TRUE(interstitial());
        EXPECT_TRUE(rt().suspended());
        rt().advance(2000);
        EXPECT_EQ(where(), before);
        tapClose();
        EXPECT_FALSE(rt().suspended());
        EXPECT_NE(where(), before) << "play did not go on in the frame the ad closed";
    }
};

TEST_F(UnderAnInterstitial, ARollingCoinAndThePatrollingBlockerStandStill) {
    startWithAds(engine::SimulatedAdMode::On);
    rt().advance(1000);
    enterGame("scene_coinroll");
    testing_support::CoinrollPlayer player(rt());
    ASSERT_TRUE(player.rollAt(0));
    auto& game = player.scene();
    while (game.state() != scene_coinroll::CoinState::Rolling)
        rt().frame();
    rt().frame();
    expectStillUnderAnInterstitial([&] {
        auto coin = game.coin();
        return std::vector<double>{coin->x, coin->y, game.asset("blocker")->x};
    });
    player.waitRollEnd();
    EXPECT_EQ(game.rollsEnded(), 1);
}

TEST_F(UnderAnInterstitial, APinballInPlayStandsStill) {
    startWithAds(engine::SimulatedAdMode::On);
    rt().advance(1000);
    enterGame("scene_pinball");
    auto& table = static_cast<scene_pinball&>(*rt().scenes().currentScene());
    rt().advance(500);
    const engine::Vec2 shoot = table.asset("bumper_left_btn")->contentBounds().centre();
    tap(shoot.x, shoot.y);
    rt().advance(300);
    ASSERT_EQ(table.ballState(), scene_pinball::BallState::InPlay);
    expectStillUnderAnInterstitial([&] {
        auto ball = table.ball();
        return std::vector<double>{ball->x, ball->y, ball->rotation};
    });
}

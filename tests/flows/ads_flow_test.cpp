// Ads in play, on the desktop's simulated networks, through real taps: the interstitial that
// every fourth scene change brings and its close button, the banners of the menu and the
// claw game, and the second network serving when the first one fails.
#include "FlowFixture.hpp"

#include "desktopAds.hpp"
#include "engine/SimulatedAdNetwork.hpp"
#include "main/globals.hpp"
#include "scenes/scene_map.hpp"
#include "scenes/scene_menu.hpp"

using namespace game;
using engine::SimulatedAdNetwork;
using testing_support::FlowFixture;

class AdsFlow : public FlowFixture {
protected:
    void startWithAds(engine::SimulatedAdMode mode) {
        makeRuntime();
        desktopAds::install(*runtime, mode);
        game::startup(*runtime);
        runtime->frame();
        ASSERT_TRUE(runUntilScene("scene_menu"));
    }
    engine::GroupRef find(const engine::Group& g, const std::string& name) {
        for (const auto& c : g.children()) {
            if (c->kind() != engine::Kind::Group) continue;
            auto grp = std::static_pointer_cast<engine::Group>(c);
            if (c->name == name) return grp;
            if (auto f = find(*grp, name)) return f;
        }
        return nullptr;
    }
    engine::GroupRef interstitial() { return find(*rt().overlay(), SimulatedAdNetwork::kInterstitialName); }
    engine::GroupRef banner() { return find(*rt().overlay(), SimulatedAdNetwork::kBannerName); }
    // The network named in the ad's corner.
    std::string servedBy(const engine::GroupRef& ad) {
        for (const auto& c : ad->children())
            if (c->kind() == engine::Kind::Text) return static_cast<engine::Text&>(*c).text;
        return "";
    }
    void tapPlay() {
        tapObject(static_cast<scene_menu&>(*rt().scenes().currentScene()).asset("button_play"));
    }
    void tapHome() { tap(70, 1066); }
    // Menu (1), map (2), menu (3), map (4): the fourth change asks for an interstitial.
    void fourChanges() {
        tapPlay();
        ASSERT_TRUE(runUntilScene("scene_map"));
        tapHome();
        ASSERT_TRUE(runUntilScene("scene_menu"));
        tapPlay();
        ASSERT_TRUE(runUntilScene("scene_map"));
        rt().advance(1000);
    }
    void tapClose() {
        engine::ObjectRef close;
        for (const auto& c : interstitial()->children())
            if (c->name == SimulatedAdNetwork::kCloseName) close = c;
        ASSERT_TRUE(close);
        tapObject(close);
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
    auto& map = static_cast<scene_map&>(*rt().scenes().currentScene());
    tapObject(map.token());
    rt().advance(500);
    EXPECT_FALSE(map.overlay()->isVisible);

    tapClose();
    rt().frame();
    EXPECT_FALSE(interstitial());
    tapObject(map.token());
    rt().advance(500);
    EXPECT_TRUE(map.overlay()->isVisible);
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

TEST_F(AdsFlow, WithTheFirstNetworkFailingTheSecondServes) {
    startWithAds(engine::SimulatedAdMode::FailFirst);
    // AppLovin's own preload fails right after start-up, which starts an attempt: its second
    // load fails too, and AdMob shows the interstitial it has preloaded.
    rt().advance(1500);
    ASSERT_TRUE(interstitial());
    EXPECT_EQ(servedBy(interstitial()), "AdMob test ad");
    tapClose();
    rt().frame();
    EXPECT_FALSE(interstitial());

    fourChanges();
    ASSERT_TRUE(interstitial());
    EXPECT_EQ(servedBy(interstitial()), "AdMob test ad");
}

TEST_F(AdsFlow, WithEveryNetworkFailingNothingShowsAndPlayGoesOn) {
    startWithAds(engine::SimulatedAdMode::FailAll);
    rt().advance(1500);
    EXPECT_FALSE(banner());
    fourChanges();
    EXPECT_FALSE(interstitial());
    auto& map = static_cast<scene_map&>(*rt().scenes().currentScene());
    tapObject(map.token());
    rt().advance(500);
    EXPECT_TRUE(map.overlay()->isVisible);
}

// No tap meant for a popup or the gallery lands on a banner: while one is up, no network shows
// its banner, and the banner the screen asked for comes back once it is gone. Played through
// real taps on the simulated networks, on the strip where the banner was.
#include "AdsFixture.hpp"

#include "adWaterfall/waterfall.hpp"
#include "coinrollPlayer.hpp"
#include "config/adPromo.hpp"
#include "engine/Files.hpp"
#include "gameplay/loseMenu.hpp"
#include "gameplay/optionsMenu.hpp"
#include "gameplay/winMenu.hpp"
#include "main/gallery.hpp"
#include "main/globals.hpp"
#include "main/storageNotice.hpp"
#include "scenes/scene_coinroll.hpp"
#include "scenes/scene_menu.hpp"
#include "scenes/scene_wheel.hpp"

using namespace game;
using testing_support::AdsFixture;

class BannerCover : public AdsFixture {
protected:
    void SetUp() override {
        startWithAds(engine::SimulatedAdMode::On);
        rt().advance(1000); // the networks start and the menu's banner loads
    }
    bool bannerUp() {
        auto b = banner();
        return b && b->isEffectivelyVisible();
    }
    // A point on the strip the banner covers (or covered) at its edge.
    static engine::Vec2 onStrip(bool bottom) {
        return {300,
                bottom ? geometry::kDesignHeight - adPromo::kBannerHeight / 2 : adPromo::kBannerHeight / 2};
    }
    void tapStrip(bool bottom) {
        const engine::Vec2 p = onStrip(bottom);
        tap(p.x, p.y);
    }
    size_t links() { return rt().platform().openedUrls().size(); }
    void enter(const std::string& bare) {
        TARGET_SCENE = bare;
        go("scene_clean");
        ASSERT_TRUE(runUntilScene(bare));
        rt().advance(1000); // the banner's load
        while (interstitial()) {
            tapClose();
            rt().advance(100);
        }
    }
    engine::ObjectRef pauseButton() {
        std::function<engine::ObjectRef(const engine::Group&)> find =
            [&](const engine::Group& g) -> engine::ObjectRef {
            for (const auto& c : g.children()) {
                if (c->props.count("dispatch") && c->props.at("dispatch").isString() &&
                    c->props.at("dispatch").asString() == "options_hit")
                    return c;
                if (c->kind() == engine::Kind::Group)
                    if (auto f = find(static_cast<const engine::Group&>(*c))) return f;
            }
            return nullptr;
        };
        return find(*rt().scenes().currentScene()->view);
    }
};

TEST_F(BannerCover, TheGalleryTakesTheBannerOffAndATapOnItsStripClosesItAndOpensNoLink) {
    ASSERT_TRUE(bannerUp());
    auto& menu = static_cast<scene_menu&>(*rt().scenes().currentScene());
    tapObject(menu.asset("button_gallery"));
    ASSERT_TRUE(gallery::overlay());
    EXPECT_FALSE(bannerUp());
    EXPECT_TRUE(waterfall::bannerCovered());
    shot("gallery");

    // The tap that found the banner there before: now the gallery's backdrop, which closes it.
    const size_t before = links();
    tapStrip(true);
    EXPECT_FALSE(gallery::overlay());
    EXPECT_EQ(links(), before);
    rt().frame();
    EXPECT_TRUE(bannerUp()); // back where the menu asked for it
    EXPECT_FALSE(waterfall::bannerCovered());

    // The close button closes it as well, with the click; the banner comes back again.
    tapObject(menu.asset("button_gallery"));
    ASSERT_TRUE(gallery::overlay());
    engine::ObjectRef close;
    for (const auto& c : gallery::overlay()->children())
        if (c->name == "close") close = c;
    ASSERT_TRUE(close);
    EXPECT_TRUE(close->isEffectivelyVisible());
    listen({"button_sound"});
    tapObject(close);
    EXPECT_FALSE(gallery::overlay());
    EXPECT_EQ(count("button_sound"), 1);
    rt().frame();
    EXPECT_TRUE(bannerUp());
    EXPECT_EQ(links(), before);

    // With the banner back a tap on it is the player's own choice, and opens its link.
    tapStrip(true);
    EXPECT_EQ(links(), before + 1);
}

// Every popup over a game that shows a banner: the pause popup closes on a tap on the strip,
// the lose and win popups take it and stay; no tap opens a link, and the banner comes back at
// the banner's own edge once the popup is gone.
TEST_F(BannerCover, EveryPopupOverABannerTakesTheTapsOnItsStrip) {
    struct Game {
        std::string scene, tag;
        bool bottom;
    };
    for (const Game& g : {Game{"scene_claw", "scene_claw", false}, Game{"scene_coinroll", "coinroll", true},
                          Game{"scene_wheel", "wheel", true}}) {
        SCOPED_TRACE(g.scene);
        enter(g.scene);
        ASSERT_TRUE(bannerUp());
        ASSERT_EQ(banner()->props["edge"].asString(), g.bottom ? "bottom" : "top");
        const size_t before = links();

        auto pause = pauseButton();
        ASSERT_TRUE(pause);
        tapObject(pause);
        ASSERT_TRUE(optionsMenu::group());
        EXPECT_FALSE(bannerUp());
        shot(g.scene + "_pause");
        tapStrip(g.bottom); // the backdrop: closes the pause popup
        EXPECT_FALSE(optionsMenu::group());
        EXPECT_EQ(links(), before);
        rt().frame();
        ASSERT_TRUE(bannerUp());
        EXPECT_EQ(banner()->props["edge"].asString(), g.bottom ? "bottom" : "top");

        auto view = rt().scenes().currentScene()->view;
        loseMenu::initialize(view);
        rt().frame();
        EXPECT_FALSE(bannerUp());
        tapStrip(g.bottom);
        EXPECT_TRUE(loseMenu::group()); // only its buttons leave it
        EXPECT_EQ(links(), before);
        loseMenu::group()->removeSelf();
        rt().frame();
        EXPECT_TRUE(bannerUp());

        winMenu::initialize(view, g.tag);
        winMenu::showEggPrizes({"egg_blue"});
        rt().advance(2500);
        EXPECT_FALSE(bannerUp());
        tapStrip(g.bottom);
        EXPECT_TRUE(winMenu::group());
        EXPECT_EQ(links(), before);
        // Quit leaves for the map, which shows no banner.
        tapObject(winMenu::quitButton());
        ASSERT_TRUE(runUntilScene("scene_map"));
        rt().advance(1000);
        EXPECT_FALSE(bannerUp());
        EXPECT_FALSE(waterfall::bannerCovered());
    }
}

// The popups the games themselves end in, played to them through taps: coin roll lost (the lose
// popup, with the score reached) and the prize wheel won (the win popup). A tap on the strip
// where the banner was does nothing and opens no link; quit brings the map, without a banner.
TEST_F(BannerCover, TheLoseAndWinPopupsOfGamesPlayedToTheirEndTakeTheTapsOnTheStrip) {
    enter("scene_coinroll");
    ASSERT_TRUE(bannerUp());
    testing_support::CoinrollPlayer player(rt());
    // Four 10s, two posts, then 5, 4 and four 3s: 49.
    for (double angle : {6, -6, 6, -6, 11, 14, 3, 3, 3, 3}) {
        ASSERT_TRUE(player.aimAt(angle));
        player.waitRollEnd();
        player.waitForCoin();
    }
    ASSERT_TRUE(loseMenu::group());
    EXPECT_EQ(shadowText(loseMenu::group(), "standing"), "49 of 50");
    EXPECT_FALSE(bannerUp());
    const size_t before = links();
    tapStrip(true);
    EXPECT_TRUE(loseMenu::group());
    EXPECT_EQ(links(), before);
    shot("coinroll_lose");

    enter("scene_wheel");
    ASSERT_TRUE(bannerUp());
    auto& wheel = static_cast<scene_wheel&>(*rt().scenes().currentScene());
    for (std::size_t spin = 1; spin <= 2; ++spin) {
        tapObject(wheel.asset("spin"));
        for (int i = 0; i < 300 && wheel.wonEggs().size() < spin; ++i)
            rt().frame();
        ASSERT_EQ(wheel.wonEggs().size(), spin);
        rt().advance(scene_wheel::kEggFlightMs + 50); // the egg flies to its place first
    }
    ASSERT_TRUE(winMenu::group());
    rt().advance(3000);
    EXPECT_FALSE(bannerUp());
    tapStrip(true);
    EXPECT_TRUE(winMenu::group());
    EXPECT_EQ(links(), before);
    tapObject(winMenu::quitButton());
    ASSERT_TRUE(runUntilScene("scene_map"));
    rt().advance(1000);
    EXPECT_FALSE(bannerUp());
}

// A screen that asks for its banner while a popup of the screen before still covers the game
// (the popup's scene is leaving) gets it once the popup has gone with that scene; and a banner
// asked for under a popup never shows while the popup is up.
TEST_F(BannerCover, ABannerAskedForUnderAPopupWaitsForItToGo) {
    enter("scene_coinroll");
    ASSERT_TRUE(bannerUp());
    tapObject(pauseButton());
    ASSERT_TRUE(optionsMenu::group());
    dispatch("showBannerAd", {{"isBottom", true}});
    rt().advance(1000);
    EXPECT_FALSE(bannerUp());
    // "hideAd" under the popup: nothing comes back after it.
    dispatch("hideAd");
    optionsMenu::close();
    rt().advance(1000);
    EXPECT_FALSE(bannerUp());

    // Restart from the lose popup: the game asks for its banner while it is being built.
    loseMenu::initialize(rt().scenes().currentScene()->view);
    rt().frame();
    engine::ObjectRef restart;
    for (const auto& c : loseMenu::group()->children())
        if (c->name == "restart") restart = c;
    ASSERT_TRUE(restart);
    tapObject(restart);
    ASSERT_TRUE(runUntilScene("scene_coinroll"));
    rt().advance(1000);
    EXPECT_TRUE(bannerUp());
    EXPECT_FALSE(waterfall::bannerCovered());
}

// The card that says the record is open in another window comes up during start-up, before the
// waterfall listens: the banner still stays off until the player chooses to play here.
TEST_F(AdsFixture, TheAlreadyOpenCardKeepsTheBannerOffUntilThePlayerPlaysHere) {
    makeRuntime();
    engine::files::FileLock otherWindow;
    ASSERT_EQ(otherWindow.lock(documents / "userShopData.json.lock", 0, false),
              engine::files::FileLock::State::Held);
    desktopAds::install(*runtime, engine::SimulatedAdMode::On);
    startGame();
    rt().advance(1000); // the networks start; the menu asks for its banner
    ASSERT_TRUE(storageNotice::shown());
    auto b = banner();
    EXPECT_FALSE(b && b->isEffectivelyVisible());
    tap(384, 730); // the card's play button
    rt().advance(1000);
    EXPECT_FALSE(storageNotice::shown());
    b = banner();
    EXPECT_TRUE(b && b->isEffectivelyVisible());
}

// Under its pause popup every game stands still, so the window's loop (and the page's) can rest:
// nothing of the scene runs on the game clock while the popup is up.
TEST_F(BannerCover, EveryGameStandsStillUnderItsPausePopup) {
    for (const std::string g :
         {"scene_claw", "scene_coinroll", "scene_wheel", "scene_plinko", "scene_pinball"}) {
        SCOPED_TRACE(g);
        enter(g);
        rt().advance(3000);
        auto pause = pauseButton();
        ASSERT_TRUE(pause);
        tapObject(pause);
        ASSERT_TRUE(optionsMenu::group());
        rt().advance(10000);
        EXPECT_TRUE(rt().standingStill())
            << "timers " << rt().timers().anyRunning() << ", tweens " << rt().tweens().anyRunning();
        optionsMenu::close();
        rt().frame();
    }
}

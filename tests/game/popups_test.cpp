#include "GameFixture.hpp"

#include "gameplay/loseMenu.hpp"
#include "gameplay/optionsMenu.hpp"
#include "gameplay/winMenu.hpp"
#include "main/globals.hpp"
#include "scenes/sceneEffects.hpp"
#include "utility/eventManager.hpp"
#include "utility/factory.hpp"
#include "utility/fileParsing.hpp"

#include <set>

using namespace game;
using testing_support::GameFixture;

namespace {

// A game scene reduced to what the popups need: a view, and its tag cancelled on leaving.
struct HostScene : engine::Scene {
    // The win popup is given this tag for its work, so destroy() below also stops eggs that have
    // not been unwrapped yet.
    static constexpr const char* kTag = "scene_claw";
    HostScene() { tags = {kTag}; }
    void destroy() override {
        rt().tweens().cancelTag(kTag);
        eventManager::removeAllEvents(kTag);
    }
};
struct Blank : engine::Scene {};

// Reads the record afresh at each call, so it counts what has been stored, not what is on screen.
// Prizes are numbered from 1 to NUM_PRIZES inclusive.
int ownedCount() {
    const auto r = fileParsing::getUserData();
    int n = 0;
    for (int i = 1; i <= NUM_PRIZES; ++i)
        n += fileParsing::isPrizeAwarded(r, i);
    return n;
}

} // namespace

class Popups : public GameFixture {
protected:
    // An event that was never sent reads as 0, since operator[] creates the missing entry.
    std::map<std::string, int> events;
    void SetUp() override {
        start();
        rt().scenes().registerScene(sceneId("scene_claw"), [] { return std::make_unique<HostScene>(); });
        rt().scenes().registerScene(sceneId("scene_map"), [] { return std::make_unique<Blank>(); });
        for (const char* e : {"button_sound", "win_egg_sound", "game_over_sound", "options_closed"})
            rt().bus().addEventListener(
                e, engine::makeListener([this, e](const engine::Event&) { ++events[e]; }));
        TARGET_SCENE = "scene_claw";
        changeScene("scene_claw");
        EXPECT_TRUE(runUntilScene("scene_claw"));
    }
    // Looked up at each call because a scene change brings another view; a reference kept from
    // before would belong to the scene that was left.
    engine::GroupRef view() { return rt().scenes().currentScene()->view; }
    // Searches direct children only and returns the first match, or null if there is none.
    engine::ObjectRef named(const engine::GroupRef& g, const std::string& name) {
        for (const auto& c : g->children())
            if (c->name == name) return c;
        return nullptr;
    }
    void tapAndRun(double x, double y) {
        rt().input().tap(x, y);
        // The tap takes effect within this one frame, so callers can check its result right away.
        rt().frame();
    }
};

TEST_F(Popups, WinEggsAreLaidOutByTheirCount) {
    struct Case {
        std::vector<EggKind> kinds;
        std::vector<double> xs;
    };
    // Neighbours stand 200 apart whatever the count: a pair starts at 307.2, a trio at 192. The
    // middle egg of three is therefore at 392, not at 384 where a single egg stands.
    const std::vector<Case> cases = {{{"egg_blue"}, {384}},
                                     {{"egg_red", "egg_red"}, {307.2, 507.2}},
                                     {{"egg_gold", "egg_pink", "egg_gold"}, {192, 392, 592}}};
    for (const Case& c : cases) {
        winMenu::initialize(view(), HostScene::kTag);
        winMenu::showEggPrizes(c.kinds);
        for (size_t i = 0; i < c.xs.size(); ++i) {
            auto egg = named(winMenu::group(), "egg" + std::to_string(i + 1));
            ASSERT_TRUE(egg);
            EXPECT_DOUBLE_EQ(egg->x, c.xs[i]);
            EXPECT_DOUBLE_EQ(egg->y, 511.2);
            EXPECT_DOUBLE_EQ(egg->xScale, 0.4);
            EXPECT_EQ(static_cast<engine::Image&>(*egg).filename,
                      "assets/images/eggs/" + c.kinds[i] + "_full.png");
        }
        // Showing the eggs also starts their unwrapping. The popup and its tagged work both go, so
        // that nothing of this case runs on into the next.
        winMenu::group()->removeSelf();
        rt().tweens().cancelTag(HostScene::kTag);
    }
}

TEST_F(Popups, WinSequenceAwardsOnePrizePerEggAndRaisesTheLevelOnce) {
    winMenu::initialize(view(), HostScene::kTag);
    winMenu::showEggPrizes({"egg_blue", "egg_green", "egg_blue"});
    EXPECT_EQ(events["win_egg_sound"], 1);
    // The level rises within the call itself, before any egg opens, so a player who quits early
    // keeps it.
    EXPECT_EQ(fileParsing::getUserLevel(), 2);
    EXPECT_FALSE(winMenu::quitButton()->isVisible);

    rt().advance(1600);
    EXPECT_EQ(ownedCount(), 1); // the first egg's prize comes 1.2 s after its unwrapping starts
    engine::ObjectRef prize;
    // Only one prize exists at this moment, so the loop cannot pick the wrong one. The rfind at
    // position 0 tests for a name that begins with "prize".
    for (const auto& c : winMenu::group()->children())
        if (c->name.rfind("prize", 0) == 0) prize = c;
    ASSERT_TRUE(prize);
    EXPECT_NEAR(prize->y, 511.2 + 50, 1e-6); // it rises from 50 below the egg
    rt().advance(300);
    EXPECT_NEAR(prize->y, 411, 1e-6);
    // The longer side is scaled to 180, whatever the shape of the prize's picture.
    EXPECT_NEAR(std::max(prize->width() * prize->xScale, prize->height() * prize->yScale), 180, 1e-6);
    EXPECT_TRUE(winMenu::quitButton()->isVisible); // 1.9 s after the call
    rt().advance(1500);
    // 3.4 s after the call all three eggs have paid out. The two blue ones count separately, and
    // the level has not risen again with each egg.
    EXPECT_EQ(ownedCount(), 3);
    EXPECT_EQ(fileParsing::getUserLevel(), 2);
    EXPECT_NE(prize->rotation, 0); // rocking

    // Taps on the backdrop do nothing; quit leaves for the map without an effect.
    tapAndRun(50, 50);
    EXPECT_EQ(scene(), sceneId("scene_claw"));
    EXPECT_EQ(events["button_sound"], 0);
    tapAndRun(384, 738.4);
    EXPECT_EQ(events["button_sound"], 1);
    EXPECT_EQ(scene(), sceneId("scene_map"));
}

TEST_F(Popups, QuitWhileLaterEggsUnwrapLeavesTheirPrizesUnawarded) {
    winMenu::initialize(view(), HostScene::kTag);
    winMenu::showEggPrizes({"egg_red", "egg_gold", "egg_sparkle"});
    const double t0 = rt().now();
    while (!winMenu::quitButton()->isVisible)
        rt().frame();
    // The button can appear only on a frame, hence the tolerance of one frame at 30 per second,
    // about 33.3 ms.
    EXPECT_NEAR(rt().now() - t0, 1900, 1000.0 / 30);
    tapAndRun(384, 738.4);
    EXPECT_EQ(scene(), sceneId("scene_map"));
    // Together with the 1.9 s before, this is well past the 3.4 s in which three eggs pay out
    // above. The count stays at 1 because the scene's destroy() cancelled the tag.
    rt().advance(3000);
    EXPECT_EQ(ownedCount(), 1);
    EXPECT_EQ(fileParsing::getUserLevel(), 2);
}

// Against a record that owns most prizes, each prize the popup reveals is new to the collection
// and says so, beside that prize; nothing in the popup calls one of them owned.
TEST_F(Popups, EachRevealedPrizeNewToTheCollectionIsMarkedNew) {
    auto r = fileParsing::getUserData();
    std::set<int> owned;
    for (int n = 1; n <= NUM_PRIZES; ++n)
        if (n % 7 != 0) {
            r[fileParsing::prizeKey(n)]["awarded"] = true;
            owned.insert(n);
        }
    fileParsing::saveShopData(r);
    winMenu::initialize(view(), HostScene::kTag);
    winMenu::showEggPrizes({"egg_blue", "egg_gold", "egg_red"});
    rt().advance(1500 - 1000.0 / 30);
    EXPECT_FALSE(named(winMenu::group(), "new_mark")); // not before the first prize is full size
    rt().advance(2500);

    std::map<int, double> prizeX;
    std::vector<std::pair<int, engine::ObjectRef>> marks;
    for (const auto& c : winMenu::group()->children()) {
        if (c->name.rfind("prize", 0) == 0) prizeX[std::stoi(c->name.substr(5))] = c->x;
        if (c->name == "new_mark") marks.emplace_back(static_cast<int>(c->props.at("prize").asNumber()), c);
        EXPECT_NE(c->name, "owned_mark");
    }
    ASSERT_EQ(prizeX.size(), 3u);
    ASSERT_EQ(marks.size(), 3u);
    for (const auto& [n, mark] : marks) {
        EXPECT_FALSE(owned.count(n)) << n;
        ASSERT_TRUE(prizeX.count(n)) << n;
        EXPECT_NEAR(mark->x, prizeX[n] + 66, 1e-6); // over that prize's top right corner
        EXPECT_EQ(std::static_pointer_cast<factory::ShadowText>(mark)->front->text, "NEW");
    }
    EXPECT_EQ(ownedCount(), static_cast<int>(owned.size()) + 3);
}

TEST_F(Popups, WithEveryPrizeOwnedQuitStillAppears) {
    auto r = fileParsing::getUserData();
    for (int n = 1; n <= NUM_PRIZES; ++n)
        r[fileParsing::prizeKey(n)]["awarded"] = true;
    fileParsing::saveShopData(r);
    winMenu::initialize(view(), HostScene::kTag);
    winMenu::showEggPrizes({"egg_blue", "egg_pink"});
    // Ends one frame before 1600 ms, the moment the first egg would give its prize. The single
    // frame that follows reaches it, 300 ms sooner than the button shows after a real prize.
    rt().advance(1600 - 1000.0 / 30);
    EXPECT_FALSE(winMenu::quitButton()->isVisible);
    rt().frame(); // the first egg finds nothing to award: the way out shows at once
    EXPECT_TRUE(winMenu::quitButton()->isVisible);
    rt().advance(2000);
    // Neither egg may leave a prize object behind. A name that does not begin with "prize" gives
    // npos, which differs from 0.
    for (const auto& c : winMenu::group()->children())
        EXPECT_NE(c->name.rfind("prize", 0), 0u) << c->name;
    EXPECT_EQ(fileParsing::getUserLevel(), 2);
}

TEST_F(Popups, PauseFrameTapClosesSilentlyAndButtonsClick) {
    optionsMenu::initialize(view());
    tapAndRun(384, 900); // on the frame, outside the buttons
    EXPECT_FALSE(optionsMenu::group());
    EXPECT_EQ(events["options_closed"], 1);
    EXPECT_EQ(events["button_sound"], 0);

    optionsMenu::initialize(view());
    // Resume and the frame both close the popup and send "options_closed", so the count goes from
    // 1 to 2. Only the button clicks.
    tapAndRun(384, 397.6); // resume
    EXPECT_FALSE(optionsMenu::group());
    EXPECT_EQ(events["button_sound"], 1);
    EXPECT_EQ(events["options_closed"], 2);
}

TEST_F(Popups, RestartAndQuitFromBothPopups) {
    struct Case {
        bool lose;
        double y;
        const char* lands;
    };
    // Both popups have restart at y 568 and quit at y 738.4, so the four cases differ only in the
    // popup opened and the scene reached.
    for (const Case& c : {Case{false, 568, "scene_claw"}, Case{false, 738.4, "scene_map"},
                          Case{true, 568, "scene_claw"}, Case{true, 738.4, "scene_map"}}) {
        TARGET_SCENE = "scene_claw";
        changeScene("scene_claw");
        rt().frame(); // a fresh visit, even when the game is already current
        ASSERT_TRUE(runUntilScene("scene_claw"));
        // Compared again at the end: neither leaving nor starting over may change the level.
        const int level = fileParsing::getUserLevel();
        if (c.lose) {
            // The counts run on through all four cases, so the sound is checked against its
            // earlier value.
            const int before = events["game_over_sound"];
            loseMenu::initialize(view());
            EXPECT_EQ(events["game_over_sound"], before + 1);
            tapAndRun(100, 100); // the lose backdrop does nothing
            ASSERT_TRUE(loseMenu::group());
        } else {
            optionsMenu::initialize(view());
        }
        tapAndRun(384, c.y);
        if (std::string(c.lands) == "scene_claw") {
            EXPECT_EQ(scene(), sceneId("scene_clean")); // a restart goes through the hand-off
            EXPECT_EQ(TARGET_SCENE, "scene_claw");
        }
        ASSERT_TRUE(runUntilScene(c.lands));
        EXPECT_EQ(fileParsing::getUserLevel(), level);
        EXPECT_FALSE(rt().suspended()); // the pause ends with the scene it paused
    }
}

// The pause popup holds the scene under it until it closes, by resume or by the backdrop.
TEST_F(Popups, ThePausePopupHoldsTheSceneWhileItIsOpen) {
    // 397.6 is the resume button and 900 a spot on the frame outside the buttons. Either way out
    // must release the hold, or the scene would stay frozen.
    for (double y : {397.6, 900.0}) {
        optionsMenu::initialize(view());
        EXPECT_TRUE(rt().isHeld("pause"));
        EXPECT_TRUE(rt().isTagSuspended(HostScene::kTag));
        tapAndRun(384, y);
        EXPECT_FALSE(optionsMenu::group());
        EXPECT_FALSE(rt().suspended()) << y;
    }
}

// Whatever a game adds or redraws while popups are open goes beneath all of them, in the order
// the popups were opened.
TEST_F(Popups, TheGamesLaterDrawingGoesUnderEveryOpenPopup) {
    const engine::GroupRef v = view();
    engine::TextRef counter;
    sceneEffects::replaceCounter(counter, v, "1", 100, 100, "counter");
    optionsMenu::initialize(v);
    loseMenu::initialize(v);
    // The counter is drawn anew while two popups are open, and the new text must not land on top
    // of them.
    sceneEffects::replaceCounter(counter, v, "2", 100, 100, "counter");
    // The coin is created in the view, above the popups, and has to be moved down. `late` below
    // has no parent yet and has to be inserted. Both ways must end beneath the lowest popup.
    const auto coin = rt().display().newRect(v, 10, 10, 10, 10);
    sceneEffects::addBelowPopups(v, coin);
    const auto late = rt().display().newRect(nullptr, 10, 10, 10, 10);
    sceneEffects::addBelowPopups(v, late);
    const size_t n = v->numChildren();
    // Counter, coin, late and two popups make at least five, which also keeps n - 1 and n - 2 from
    // wrapping around.
    ASSERT_GE(n, 5u);
    EXPECT_EQ(v->child(n - 1), loseMenu::group());
    EXPECT_EQ(v->child(n - 2), optionsMenu::group());
    EXPECT_LT(v->indexOf(*counter), v->indexOf(*optionsMenu::group()));
    EXPECT_LT(v->indexOf(*coin), v->indexOf(*optionsMenu::group()));
    // Added last, it lies directly under the pause popup: with n = 5 the popups are at 3 and 4 and
    // `late` is at 2.
    EXPECT_EQ(v->indexOf(*late), static_cast<int>(n) - 3);
}

// A win is a party; a pause or a lost game is not: only the win popup lays confetti over the
// plain frame they share.
TEST_F(Popups, OnlyTheWinPopupHasConfetti) {
    // All three are open in one view, but each is searched through its own group, so the win
    // popup's confetti cannot be found in the others.
    optionsMenu::initialize(view());
    loseMenu::initialize(view());
    winMenu::initialize(view(), HostScene::kTag);
    for (const auto& [popup, party] :
         {std::pair{optionsMenu::group(), false}, std::pair{loseMenu::group(), false},
          std::pair{winMenu::group(), true}}) {
        ASSERT_TRUE(popup);
        const auto confetti = named(popup, "confetti");
        EXPECT_EQ(confetti != nullptr, party) << popup->name;
        if (confetti) {
            // A higher index is drawn later, so the confetti lies over the frame and is not hidden
            // by it.
            EXPECT_GT(popup->indexOf(*confetti), popup->indexOf(*named(popup, "frame")));
        }
    }
}

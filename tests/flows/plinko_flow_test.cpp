#include "FlowFixture.hpp"

#include "config/plinkoGeometry.hpp"
#include "config/sharedGeometry.hpp"
#include "gameplay/optionsMenu.hpp"
#include "gameplay/winMenu.hpp"
#include "main/globals.hpp"
#include "scenes/scene_plinko.hpp"
#include "sound/soundManager.hpp"
#include "utility/fileParsing.hpp"

#include <algorithm>
#include <set>

using namespace game;
using testing_support::FlowFixture;
namespace geo = game::plinkoGeometry;
using CoinState = scene_plinko::CoinState;

class PlinkoFlow : public FlowFixture {
protected:
    int loopStops = 0;

    void SetUp() override {
        start();
        listen({"good_alert_sound", "incorrect_sound", "plinko_sound", "win_egg_sound", "button_sound"});
        rt().bus().addEventListener("stop_sound", engine::makeListener([this](const engine::Event& e) {
                                        loopStops += e.string("sound") == "plinko_sound";
                                    }));
        enter();
    }
    // Through the hand-off scene, as the map and the restart button enter it.
    void enter() {
        TARGET_SCENE = "scene_plinko";
        go("scene_clean");
        ASSERT_TRUE(runUntilScene("scene_plinko"));
    }
    scene_plinko& plinko() { return static_cast<scene_plinko&>(*rt().scenes().currentScene()); }
    CoinState state() { return plinko().coinState(); }
    engine::ObjectRef coin() { return plinko().coin(); }
    std::string shown() { return plinko().scoreText()->text; }

    // Runs frames while the coin falls; false if it is still falling after maxFrames.
    bool fall(int maxFrames = 900) {
        for (int i = 0; i < maxFrames && state() == CoinState::Falling; ++i)
            rt().frame();
        return state() != CoinState::Falling;
    }
    void waitForNextCoin() {
        rt().advance(scene_plinko::kNextCoinDelayMs + rt().frameMs());
        ASSERT_EQ(state(), CoinState::Ready);
    }
    // Presses the coin at its home, slides it to x one move a frame, and lets go there.
    void dragTo(double x) {
        const engine::Vec2 home = plinko().coinHome();
        std::vector<engine::Vec2> path;
        for (int i = 0; i <= 6; ++i)
            path.push_back({home.x + (x - home.x) * i / 6, home.y});
        drag(path);
    }
    // Drops the coin with a tap and sets it down inside a slot just above the ground: the body
    // follows the moved coin at the next step and meets the ground under real physics.
    void dropInto(size_t slot) {
        tapObject(coin());
        ASSERT_EQ(state(), CoinState::Falling);
        coin()->setPosition(geo::kSlots[slot].x, geo::kGroundTop - geo::kCoinRadius - 20);
        ASSERT_TRUE(fall());
    }
    // Whether the coin's loop still plays: the channel it last started on is busy with it.
    bool loopPlaying() {
        const auto& plays = audio->plays;
        for (auto it = plays.rbegin(); it != plays.rend(); ++it) {
            if (it->file.find("coin_plinko") == std::string::npos) continue;
            const auto later =
                std::find_if(plays.rbegin(), it, [&](const auto& p) { return p.channel == it->channel; });
            return later == it && audio->isChannelActive(it->channel);
        }
        return false;
    }
    // The foil eggs the win popup has put up.
    std::vector<std::string> popupEggs() {
        std::vector<std::string> kinds;
        for (const auto& c : winMenu::group()->children()) {
            if (c->kind() != engine::Kind::Image) continue;
            const std::string& f = static_cast<engine::Image&>(*c).filename;
            const std::string dir = "assets/images/eggs/", tail = "_full.png";
            if (f.rfind(dir, 0) == 0 && f.size() > tail.size() && f.ends_with(tail) &&
                f.find("chocolate") == std::string::npos)
                kinds.push_back(f.substr(dir.size(), f.size() - dir.size() - tail.size()));
        }
        return kinds;
    }
};

TEST_F(PlinkoFlow, PlayedFromTheMapByDragsThroughThePegsToAWinWithOneEgg) {
    spinIntoOnly("plinko", 5);
    const int level = fileParsing::getUserLevel();
    ASSERT_EQ(level, 5);
    EXPECT_EQ(shown(), "00");
    const std::vector<double> aims{161, 604, 251, 516, 430, 340, 200, 560, 300, 470, 138, 622};
    int coins = 0, sum = 0, rewarded = 0, deflected = 0;
    while (state() != CoinState::Won && coins < 40) {
        ASSERT_EQ(state(), CoinState::Ready);
        const double x = aims[coins % aims.size()] + 7.0 * (coins / aims.size());
        dragTo(x);
        ASSERT_EQ(state(), CoinState::Falling);
        EXPECT_EQ(coin()->x, x);
        EXPECT_TRUE(loopPlaying());
        ASSERT_TRUE(fall()) << "coin " << coins << " from x " << x;
        EXPECT_FALSE(loopPlaying());
        const auto& landing = plinko().lastLanding();
        ++coins;
        sum += landing.points;
        rewarded += landing.points > 0;
        deflected += std::abs(coin()->x - x) > geo::kCoinRadius;
        EXPECT_EQ(plinko().score(), sum);
        if (state() != CoinState::Won) waitForNextCoin();
    }
    ASSERT_EQ(state(), CoinState::Won) << "no win after " << coins << " coins";
    EXPECT_GE(sum, scene_plinko::kPointsToWin);
    EXPECT_LT(sum - plinko().lastLanding().points, scene_plinko::kPointsToWin);
    EXPECT_GT(deflected, 0) << "every coin fell straight down";
    EXPECT_EQ(count("plinko_sound"), coins);
    EXPECT_EQ(loopStops, coins);
    EXPECT_EQ(count("good_alert_sound"), rewarded);

    ASSERT_TRUE(winMenu::group());
    const auto eggs = popupEggs();
    ASSERT_EQ(eggs.size(), 1u);
    const auto& kinds = geometry::kPrizeGameEggKinds;
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), eggs[0]), kinds.end()) << eggs[0];
    EXPECT_EQ(count("win_egg_sound"), 1);
    // The board stays as it was under the popup: the coin where it landed, no next coin.
    const engine::Vec2 landed{coin()->x, coin()->y};
    rt().advance(2500);
    EXPECT_EQ(state(), CoinState::Won);
    EXPECT_EQ(coin()->x, landed.x);
    EXPECT_EQ(coin()->y, landed.y);
    EXPECT_EQ(owned(), 1); // both read the record file
    EXPECT_EQ(fileParsing::getUserLevel(), level + 1);
    tapObject(winMenu::quitButton());
    ASSERT_TRUE(runUntilScene("scene_map"));
    EXPECT_FALSE(loopPlaying());
}

TEST_F(PlinkoFlow, ScoreShowsTwoDigitsAndATotalOfExactlyTenWins) {
    EXPECT_EQ(shown(), "00");
    const struct {
        size_t slot;
        const char* shown;
    } coins[] = {{1, "03"}, {1, "06"}, {1, "09"}, {4, "10"}};
    for (const auto& c : coins) {
        SCOPED_TRACE(c.shown);
        dropInto(c.slot);
        EXPECT_EQ(shown(), c.shown);
        if (std::string(c.shown) != "10") {
            EXPECT_NE(state(), CoinState::Won);
            EXPECT_FALSE(winMenu::group());
            waitForNextCoin();
        }
    }
    EXPECT_EQ(plinko().score(), 10);
    EXPECT_EQ(state(), CoinState::Won);
    EXPECT_TRUE(winMenu::group());
}

// One coin into each slot of a fresh board.
// Points ring the alert; a landing worth nothing buzzes instead.
TEST_F(PlinkoFlow, EachSlotScoresItsPointsAndOnlyPointsSoundTheAlert) {
    const struct {
        size_t slot;
        int points;
        const char* shown;
    } cases[] = {{0, 10, "10"}, {1, 3, "03"}, {2, 0, "00"}, {3, 20, "20"}, {4, 1, "01"}, {5, 5, "05"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        enter();
        const int alerts = count("good_alert_sound"), buzzes = count("incorrect_sound");
        dropInto(c.slot);
        EXPECT_EQ(plinko().lastLanding().slot, static_cast<int>(c.slot));
        EXPECT_FALSE(plinko().lastLanding().stopped);
        EXPECT_EQ(plinko().score(), c.points);
        EXPECT_EQ(shown(), c.shown);
        EXPECT_EQ(count("good_alert_sound") - alerts, c.points > 0 ? 1 : 0);
        EXPECT_EQ(count("incorrect_sound") - buzzes, c.points > 0 ? 0 : 1);
        // The first coin into the 10 or the 20 wins at once.
        EXPECT_EQ(state() == CoinState::Won, c.points >= scene_plinko::kPointsToWin);
        EXPECT_EQ(winMenu::group() != nullptr, c.points >= scene_plinko::kPointsToWin);
    }
}

TEST_F(PlinkoFlow, TheSlotWorthNothingNeverChangesTheScoreOrEndsTheGame) {
    for (int i = 0; i < 5; ++i) {
        dropInto(2);
        EXPECT_EQ(plinko().score(), 0);
        EXPECT_EQ(shown(), "00");
        EXPECT_EQ(state(), CoinState::Landed);
        waitForNextCoin();
    }
    EXPECT_EQ(count("good_alert_sound"), 0);
    EXPECT_FALSE(winMenu::group());
}

TEST_F(PlinkoFlow, DragIsHeldWithinTheRailAndTheCoinDropsWhereItWasLetGo) {
    const struct {
        double to, expected;
    } cases[] = {{0, geo::kDragMinX}, {768, geo::kDragMaxX}, {250, 250}, {500, 500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        enter();
        const engine::Vec2 home = plinko().coinHome();
        rt().input().touchBegan(home.x, home.y);
        rt().frame();
        EXPECT_EQ(state(), CoinState::Dragging);
        EXPECT_FALSE(plinko().isCoinPulsing());
        for (int i = 1; i <= 8; ++i) {
            rt().input().touchMoved(home.x + (c.to - home.x) * i / 8, home.y + 40 * i);
            rt().frame();
            EXPECT_GE(coin()->x, geo::kDragMinX);
            EXPECT_LE(coin()->x, geo::kDragMaxX);
            EXPECT_EQ(coin()->y, home.y); // only sideways
        }
        EXPECT_EQ(coin()->x, c.expected);
        rt().input().touchEnded(c.to, home.y + 320);
        rt().frame();
        EXPECT_EQ(state(), CoinState::Falling);
        EXPECT_EQ(coin()->x, c.expected);
    }
}

TEST_F(PlinkoFlow, ATapDropsTheCoinStraightDownBelowTheFinger) {
    const engine::Vec2 home = plinko().coinHome();
    const double x = home.x + 15;
    tap(x, home.y + 5);
    ASSERT_EQ(state(), CoinState::Falling);
    EXPECT_EQ(count("plinko_sound"), 1);
    double lastY = coin()->y;
    int frames = 0;
    // Straight down until it reaches the first row of pegs.
    while (coin()->y + geo::kCoinRadius < geo::kGridA.firstY - geo::kPegRadius && frames < 30) {
        EXPECT_EQ(coin()->x, x);
        rt().frame();
        EXPECT_GT(coin()->y, lastY);
        lastY = coin()->y;
        ++frames;
    }
    EXPECT_GE(frames, 2);
}

TEST_F(PlinkoFlow, CoinComesHomeAndPulses400msAfterALandingThatDoesNotWin) {
    EXPECT_TRUE(plinko().isCoinPulsing());
    dropInto(2);
    EXPECT_EQ(state(), CoinState::Landed);
    rt().frame();
    EXPECT_TRUE(rt().physics().isPaused());
    rt().advance(300);
    EXPECT_EQ(state(), CoinState::Landed);
    EXPECT_NE(coin()->y, plinko().coinHome().y);
    rt().advance(100 + rt().frameMs());
    EXPECT_EQ(state(), CoinState::Ready);
    EXPECT_EQ(coin()->x, plinko().coinHome().x);
    EXPECT_EQ(coin()->y, plinko().coinHome().y);
    EXPECT_FALSE(rt().physics().isPaused());
    EXPECT_FALSE(rt().physics().hasBody(*coin()));
    EXPECT_TRUE(plinko().isCoinPulsing());
    rt().advance(300);
    EXPECT_LT(coin()->xScale, plinko().coinRestScale());
    EXPECT_GT(coin()->xScale, plinko().coinRestScale() - scene_plinko::kPulseDepth - 1e-9);
    // And it takes the finger again.
    tapObject(coin());
    EXPECT_EQ(state(), CoinState::Falling);
    EXPECT_EQ(coin()->xScale, plinko().coinRestScale());
}

TEST_F(PlinkoFlow, HomeWhileACoinFallsSlidesRightToTheMapAndStopsTheLoop) {
    const int level = fileParsing::getUserLevel();
    tapObject(coin());
    rt().advance(200);
    ASSERT_EQ(state(), CoinState::Falling);
    ASSERT_TRUE(loopPlaying());
    const int clicks = count("button_sound");
    tap(geo::kHomeButton.x, geo::kHomeButton.y);
    EXPECT_EQ(count("button_sound"), clicks + 1);
    ASSERT_EQ(scene(), sceneId("scene_map"));
    ASSERT_TRUE(rt().scenes().inTransition());
    EXPECT_LT(rt().scenes().currentScene()->view->x, 0); // the map comes in from the left
    ASSERT_TRUE(runUntilScene("scene_map"));
    EXPECT_FALSE(loopPlaying());
    EXPECT_EQ(loopStops, 1);
    rt().advance(1000);
    EXPECT_FALSE(loopPlaying());
    EXPECT_EQ(fileParsing::getUserLevel(), level);
}

// A coin that comes to rest on a divider's flat top is pushed off to one side and falls into
// a slot beside it, instead of waiting out the stopped-coin rule for nothing.
TEST_F(PlinkoFlow, ACoinBalancedOnADividerTopIsNudgedOffIntoASlot) {
    tapObject(coin());
    const double divider = geo::kDividerXs[3];
    coin()->setPosition(divider, geo::kDividerTop - geo::kCoinRadius - 2);
    ASSERT_TRUE(fall(120)) << "the coin never landed";
    const auto& landing = plinko().lastLanding();
    EXPECT_FALSE(landing.stopped);
    EXPECT_GT(plinko().nudges(), 0);
    EXPECT_TRUE(landing.slot == 2 || landing.slot == 3) << landing.slot; // either side of it
    EXPECT_EQ(plinko().score(), landing.points);
}

// Dropped straight over a peg, or a unit or two off it, the coin never stays balanced there:
// from every peg column of the board it reaches a slot.
TEST_F(PlinkoFlow, ADropAtEveryPegColumnReachesASlot) {
    std::set<double> columns;
    for (const auto& p : geo::pegCentres())
        if (p.x >= geo::kDragMinX && p.x <= geo::kDragMaxX) columns.insert(p.x);
    ASSERT_GE(columns.size(), 10u);
    for (double column : columns) {
        for (int off = -3; off <= 3; ++off) {
            const double x = column + off;
            if (state() == CoinState::Won) enter();
            dragTo(x);
            ASSERT_EQ(state(), CoinState::Falling) << x;
            ASSERT_TRUE(fall()) << x;
            const auto& landing = plinko().lastLanding();
            EXPECT_FALSE(landing.stopped) << "dropped at " << x;
            EXPECT_GE(landing.slot, 0) << "dropped at " << x;
            if (state() != CoinState::Won) waitForNextCoin();
        }
    }
}

// The pause popup holds a falling coin in the air; resumed, it falls on from there and lands.
TEST_F(PlinkoFlow, ThePausePopupHoldsAFallingCoinAndKeepsTheFingerOffIt) {
    tapObject(coin());
    rt().advance(300);
    ASSERT_EQ(state(), CoinState::Falling);
    ASSERT_TRUE(loopPlaying());
    const int loop = soundManager::lastChannel("plinko_sound");
    rt().bus().dispatchEvent(engine::Event{"menu_music", {}});
    tap(geo::kPauseButton.x, geo::kPauseButton.y);
    ASSERT_TRUE(optionsMenu::group());
    // The coin's loop holds with the coin, at the point it had reached; the music plays on.
    EXPECT_TRUE(audio->isChannelPaused(loop));
    EXPECT_FALSE(audio->isChannelPaused(soundManager::kMusicChannel));
    EXPECT_FALSE(audio->outputHeld());
    const double loopAt = audio->position(loop), musicAt = audio->position(soundManager::kMusicChannel);
    const engine::Vec2 at{coin()->x, coin()->y};
    for (int i = 0; i < 90; ++i) // three times the stopped-coin rule's second
        rt().frame();
    EXPECT_EQ(coin()->x, at.x);
    EXPECT_EQ(coin()->y, at.y);
    EXPECT_EQ(state(), CoinState::Falling);
    EXPECT_EQ(plinko().nudges(), 0);
    // The backdrop takes the touch: a drag over the coin does nothing to it.
    drag({{at.x, at.y}, {at.x + 100, at.y}});
    EXPECT_EQ(coin()->x, at.x);
    EXPECT_TRUE(optionsMenu::group());
    EXPECT_EQ(audio->position(loop), loopAt);
    EXPECT_GT(audio->position(soundManager::kMusicChannel), musicAt);
    tap(384, 397.6); // resume
    ASSERT_FALSE(optionsMenu::group());
    EXPECT_FALSE(audio->isChannelPaused(loop));
    rt().frame();
    EXPECT_GT(coin()->y, at.y);
    EXPECT_GT(audio->position(loop), loopAt);
    ASSERT_TRUE(fall());
    EXPECT_FALSE(plinko().lastLanding().stopped);
    EXPECT_EQ(plinko().landings(), 1);
}

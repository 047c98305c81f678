// Coin roll played through taps on its roll button, on the real layout, art and physics.
#include "FlowFixture.hpp"
#include "coinrollPlayer.hpp"

#include "config/coinrollGeometry.hpp"
#include "config/sharedGeometry.hpp"
#include "engine/Physics.hpp"
#include "gameplay/loseMenu.hpp"
#include "gameplay/optionsMenu.hpp"
#include "gameplay/winMenu.hpp"
#include "main/globals.hpp"
#include "scenes/scene_coinroll.hpp"
#include "utility/eventManager.hpp"
#include "utility/fileParsing.hpp"

#include <algorithm>
#include <cmath>
#include <set>

using namespace game;
using testing_support::CoinrollPlayer;
using testing_support::FlowFixture;
namespace geo = game::coinrollGeometry;
using State = scene_coinroll::CoinState;

class CoinrollFlow : public FlowFixture {
protected:
    std::unique_ptr<CoinrollPlayer> player;
    int parkHook = 0;

    void SetUp() override {
        start();
        listen({"button_sound", "pinball_shoot_sound", "coin_sound", "incorrect_sound", "showBannerAd",
                "game_over_sound", "win_egg_sound"});
        player = std::make_unique<CoinrollPlayer>(rt());
    }
    void TearDown() override {
        if (parkHook) rt().removeFrameHook(parkHook);
        FlowFixture::TearDown();
    }
    void enter() {
        TARGET_SCENE = "scene_coinroll";
        go("scene_clean");
        ASSERT_TRUE(runUntilScene("scene_coinroll"));
    }
    scene_coinroll& game() { return player->scene(); }
    std::string text(const engine::ObjectRef& o) { return std::static_pointer_cast<engine::Text>(o)->text; }
    // Holds the blocker at x, after the patrol's tween and before the roll's step looks at it.
    void parkBlocker(double x) {
        auto blocker = game().asset("blocker");
        parkHook = rt().addFrameHook([blocker, x](double) { blocker->x = x; });
        blocker->x = x;
    }
    // Rolls one coin at the angle and waits until it has sunk or faded and the next one stands
    // ready (or the game is over).
    void rollAndSettle(double degrees) {
        ASSERT_TRUE(player->rollAt(degrees)) << degrees;
        player->waitRollEnd();
        player->waitForCoin();
    }
    bool registered(const std::string& event) {
        const auto& r = eventManager::records();
        return std::any_of(r.begin(), r.end(), [&](const ListenerRecord& l) { return l.name == event; });
    }
};

// Ten coins aimed at chosen holes through the roll button. 40 from the four 10s, then the two
// last scoring coins make exactly 50 or 49, and four coins go into posts.
struct Ending {
    const char* name;
    std::vector<double> angles;
    int score;
    friend void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }
};

class CoinrollEnding : public CoinrollFlow, public ::testing::WithParamInterface<Ending> {};

TEST_P(CoinrollEnding, TenRollsScoreTheirHolesAndCountTheCoinsDown) {
    const Ending& e = GetParam();
    spinIntoOnly("coinroll", 7);
    EXPECT_EQ(text(game().coinsLeftText()), "10");
    EXPECT_EQ(text(game().scoreText()), "0");
    EXPECT_TRUE(lastFields["showBannerAd"]["isBottom"].asBool());

    int expected = 0;
    for (size_t i = 0; i < e.angles.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(player->aimAt(e.angles[i]));
        // Counted off as soon as it is rolled.
        EXPECT_EQ(text(game().coinsLeftText()), std::to_string(9 - i));
        EXPECT_EQ(game().state(), State::Gliding);
        player->waitRollEnd();
        const std::string by = game().lastRoll().by;
        if (by.rfind("hole", 0) == 0) expected += geo::kHoles[std::stoul(by.substr(4)) - 1].score;
        player->waitForCoin();
        EXPECT_EQ(game().score(), expected) << "ended at " << by;
        EXPECT_EQ(text(game().scoreText()), std::to_string(expected));
    }
    EXPECT_EQ(game().score(), e.score);
    EXPECT_EQ(game().state(), State::GameOver);
    EXPECT_EQ(text(game().coinsLeftText()), "0");
    EXPECT_EQ(count("pinball_shoot_sound"), 10);
    EXPECT_EQ(count("coin_sound") + count("incorrect_sound"), 10);

    if (e.score >= scene_coinroll::kScoreToWin) {
        ASSERT_TRUE(winMenu::group());
        EXPECT_FALSE(loseMenu::group());
        ASSERT_EQ(game().wonEggs().size(), 1u);
        const auto& kinds = geometry::kPrizeGameEggKinds;
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), game().wonEggs()[0]), kinds.end());
        rt().advance(2500);
        EXPECT_EQ(owned(), 1);
        EXPECT_EQ(fileParsing::getUserLevel(), 8);
        tapObject(winMenu::quitButton());
        ASSERT_TRUE(runUntilScene("scene_map"));
    } else {
        ASSERT_TRUE(loseMenu::group());
        EXPECT_FALSE(winMenu::group());
        EXPECT_EQ(count("game_over_sound"), 1);
        EXPECT_EQ(owned(), 0);
        // The card says where the player ended against the goal.
        EXPECT_EQ(shadowText(loseMenu::group(), "standing"), std::to_string(e.score) + " of 50");
        EXPECT_EQ(shadowText(loseMenu::group(), "standing_caption"), "SCORE");
        // Restart goes through the hand-off back into a fresh game.
        engine::ObjectRef restart;
        for (const auto& c : loseMenu::group()->children())
            if (c->name == "restart") restart = c;
        ASSERT_TRUE(restart);
        tapObject(restart);
        ASSERT_TRUE(runUntilScene("scene_clean"));
        ASSERT_TRUE(runUntilScene("scene_coinroll"));
        EXPECT_EQ(game().score(), 0);
        EXPECT_EQ(text(game().coinsLeftText()), "10");
        EXPECT_EQ(fileParsing::getUserLevel(), 7);
    }
}

INSTANTIATE_TEST_SUITE_P(Endings, CoinrollEnding,
                         ::testing::Values(Ending{"Fifty", {6, -6, 6, -6, 11, -11, 3, 3, 3, 3}, 50},
                                           Ending{"FortyNine", {6, -6, 6, -6, 11, 14, 3, 3, 3, 3}, 49}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoinrollFlow, TheCoinRollsTheWayTheSwingPointed) {
    enter();
    parkBlocker(-500);
    const struct {
        double angle;
        engine::Vec2 dir;
    } cases[] = {{0, {0, -1}}, {-30, {-0.5, -std::sqrt(3.0) / 2}}, {30, {0.5, -std::sqrt(3.0) / 2}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        ASSERT_TRUE(player->rollAt(c.angle));
        EXPECT_NEAR(game().rollDirection().x, c.dir.x, 1e-9);
        EXPECT_NEAR(game().rollDirection().y, c.dir.y, 1e-9);
        // 400 units along it by the end of the glide, at 0.6 of its size, then 13 a frame.
        while (game().state() == State::Gliding)
            player->frame();
        auto coin = game().coin();
        const double along0 = std::hypot(coin->x - geo::kCoinStart.x, coin->y - geo::kCoinStart.y);
        EXPECT_NEAR(along0, scene_coinroll::kGlideDistance + scene_coinroll::kRollStep, 1e-6);
        EXPECT_NEAR(coin->xScale, 0.6, 1e-9);
        player->frame();
        EXPECT_NEAR(coin->x - geo::kCoinStart.x, (along0 + 13) * c.dir.x, 1e-6);
        EXPECT_NEAR(coin->y - geo::kCoinStart.y, (along0 + 13) * c.dir.y, 1e-6);
        player->waitRollEnd();
        player->waitForCoin();
    }
}

// The measuring tools' late player decides on the screen as it was: seeing it n frames late, its
// press for an angle lands n frames after the swing showed it, n degrees further along the swing.
TEST_F(CoinrollFlow, APlayerWhoSeesTheScreenLatePressesThatManyFramesLate) {
    enter();
    for (const int late : {0, 3, 7}) {
        SCOPED_TRACE(late);
        ASSERT_TRUE(player->waitForCoin());
        // It waits for the blocker to be away (as it sees it), then presses.
        ASSERT_TRUE(player->aimAtAny({-10}, 0, 3000, late));
        // The swing turns only at +-30, so n frames on it stands n degrees from -10.
        EXPECT_NEAR(std::abs(game().coin()->rotation + 10), late, 1e-6);
        player->waitRollEnd();
    }
}

// The chute turns about the coin's place; a press freezes the swing where it stands, and the next
// coin swings out from 0 while the chute swings in from where it froze, both reaching -30 at
// once. The blocker runs to 490 and back in 2.5 s each way.
TEST_F(CoinrollFlow, TheSwingFreezesAtThePressAndTheBlockerPatrols) {
    enter();
    auto chute = game().asset("chute");
    auto blocker = game().asset("blocker");
    EXPECT_DOUBLE_EQ(chute->anchorY, geo::kChuteAnchor.y);
    EXPECT_DOUBLE_EQ(chute->y, geo::kCoinStart.y);
    // A cycle and more, a frame at a time: the swing moves one degree a frame (30 in 1000 ms, 60
    // in 2000 ms), turns at -30 and +30 only, and the chute turns with the coin; the blocker moves
    // 212 units in 75 frames either way.
    std::vector<double> swing{game().coin()->rotation}, patrol{blocker->x};
    for (int i = 0; i < 160; ++i) {
        player->frame();
        swing.push_back(game().coin()->rotation);
        patrol.push_back(blocker->x);
        EXPECT_DOUBLE_EQ(chute->rotation, game().coin()->rotation);
    }
    for (size_t i = 1; i < swing.size(); ++i) {
        EXPECT_NEAR(std::abs(swing[i] - swing[i - 1]), 1, 1e-9) << i;
        EXPECT_NEAR(std::abs(patrol[i] - patrol[i - 1]), 212.0 / 75, 1e-9) << i;
    }
    EXPECT_NEAR(*std::min_element(swing.begin(), swing.end()), -30, 1e-9);
    EXPECT_NEAR(*std::max_element(swing.begin(), swing.end()), 30, 1e-9);
    EXPECT_NEAR(*std::min_element(patrol.begin(), patrol.end()), geo::kBlockerStart.x, 1e-9);
    EXPECT_NEAR(*std::max_element(patrol.begin(), patrol.end()), geo::kBlockerPatrolX, 1e-9);

    parkBlocker(-500);
    ASSERT_TRUE(player->rollAt(12));
    for (int i = 0; i < 10; ++i) {
        player->frame();
        EXPECT_NEAR(chute->rotation, 12, 1e-9);
        EXPECT_NEAR(game().coin()->rotation, 12, 1e-9);
    }
    player->waitRollEnd();
    // The next coin's chute comes back to the middle with it and they swing as one: the
    // picture of the aim is the aim on every frame, the first one included.
    ASSERT_TRUE(player->waitForCoin());
    EXPECT_EQ(game().coin()->rotation, 0);
    EXPECT_EQ(chute->rotation, 0);
    for (int i = 1; i <= 60; ++i) {
        player->frame();
        EXPECT_DOUBLE_EQ(chute->rotation, game().coin()->rotation) << i;
        if (i == 30) {
            EXPECT_NEAR(chute->rotation, -30, 1e-9);
        }
    }
}

// A hole moved onto the coin's path is passed over while the coin glides, and scores once the
// glide is over.
TEST_F(CoinrollFlow, AHoleWithinTheGlideIsPassedOver) {
    const struct {
        double distance;
        bool scores;
    } cases[] = {{250, false}, {390, false}, {470, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        enter();
        parkBlocker(-500);
        auto hole = game().asset("hole8"); // the one straight up the middle, at the top
        hole->setPosition(geo::kCoinStart.x, geo::kCoinStart.y - c.distance);
        rollAndSettle(0);
        EXPECT_EQ(game().lastRoll().by, c.scores ? "hole8" : "wall3"); // else on to the top rail
        EXPECT_EQ(game().score(), c.scores ? 3 : 0);
        rt().removeFrameHook(parkHook);
        parkHook = 0;
    }
}

TEST_F(CoinrollFlow, TheBlockerLosesACoinThoughItHasNoBody) {
    enter();
    auto blocker = game().asset("blocker");
    EXPECT_FALSE(rt().physics().hasBody(*blocker));
    parkBlocker(geo::kCoinStart.x);
    rollAndSettle(0);
    EXPECT_EQ(game().lastRoll().by, "blocker");
    EXPECT_EQ(count("incorrect_sound"), 1);
    EXPECT_EQ(count("coin_sound"), 0);
    EXPECT_EQ(game().score(), 0);
    // The roll's step and collision handling are gone with it.
    EXPECT_FALSE(registered("enterFrame"));
    EXPECT_FALSE(registered(engine::Physics::kCollisionEvent));
    EXPECT_EQ(game().state(), State::Aiming);
    EXPECT_EQ(game().coinsLeft(), 9);
}

TEST_F(CoinrollFlow, AWallAndAHoleTouchedInTheSameStepEndTheRollOnce) {
    enter();
    parkBlocker(-500);
    // The middle hole and a post on top of each other across the path, beyond the glide.
    // Their near edges (y 536 and 534) lie between two of the coin's steps, so both contacts
    // begin in one physics step.
    game().asset("hole8")->setPosition(geo::kCoinStart.x, 509);
    game().asset("wall4")->setPosition(geo::kCoinStart.x, 512);
    game().asset("wall4")->rotation = 0;
    ASSERT_TRUE(player->rollAt(0));
    player->waitRollEnd();
    EXPECT_EQ(game().rollsEnded(), 1);
    EXPECT_FALSE(registered("enterFrame"));
    player->waitForCoin();
    EXPECT_EQ(count("coin_sound") + count("incorrect_sound"), 1);
    EXPECT_EQ(game().score(), game().lastRoll().by == "hole8" ? 3 : 0);
    EXPECT_EQ(game().rollsEnded(), 1);
}

TEST_F(CoinrollFlow, RollPressesDuringAFlightAndAfterTheEndOnlyClick) {
    enter();
    parkBlocker(-500);
    ASSERT_TRUE(player->rollAt(0));
    const int clicks = count("button_sound");
    // While it glides, while it rolls, while it sinks.
    for (State s : {State::Gliding, State::Rolling, State::Sinking}) {
        while (game().state() != s)
            player->frame();
        player->pressRoll();
    }
    EXPECT_EQ(count("button_sound"), clicks + 3);
    EXPECT_EQ(count("pinball_shoot_sound"), 1);
    EXPECT_EQ(game().coinsLeft(), 9);
    player->waitForCoin();
    for (int i = 1; i < scene_coinroll::kCoinsPerGame; ++i)
        rollAndSettle(28);
    ASSERT_EQ(game().state(), State::GameOver);
    ASSERT_TRUE(loseMenu::group());
    // The popup covers the button now; the event itself still only clicks.
    const int before = count("button_sound");
    dispatch("roll_hit");
    rt().advance(1000);
    EXPECT_EQ(count("button_sound"), before + 1);
    EXPECT_EQ(count("pinball_shoot_sound"), 10);
    EXPECT_EQ(game().coinsLeft(), 0);
}

// Nothing in the layout lets a roll run off the screen; without a single body in its way, the
// coin is lost as soon as it leaves it.
TEST_F(CoinrollFlow, ACoinThatLeavesTheScreenIsLost) {
    enter();
    parkBlocker(-500);
    for (int i = 1; i <= 15; ++i)
        rt().physics().removeBody(*game().asset("hole" + std::to_string(i)));
    for (int i = 1; i <= 9; ++i)
        rt().physics().removeBody(*game().asset("wall" + std::to_string(i)));
    rollAndSettle(-10);
    EXPECT_EQ(game().lastRoll().by, "off field");
    EXPECT_EQ(count("incorrect_sound"), 1);
    EXPECT_EQ(game().state(), State::Aiming);
    EXPECT_LT(game().lastRoll().frames, 100);
}

TEST_F(CoinrollFlow, MapButtonLeadsToTheMainMenu) {
    enter();
    tapObject(game().asset("map"));
    EXPECT_EQ(count("button_sound"), 1);
    ASSERT_TRUE(runUntilScene("scene_menu"));
}

// Every whole degree, with the blocker away and parked at points of its patrol, ends at a hole,
// a wall or the blocker, and every hole is reached from some angle.
TEST_F(CoinrollFlow, EveryRollEndsAtAHoleAWallOrTheBlocker) {
    std::set<std::string> holesReached;
    for (double park : {-500.0, geo::kBlockerStart.x, (geo::kBlockerStart.x + geo::kBlockerPatrolX) / 2,
                        geo::kBlockerPatrolX}) {
        SCOPED_TRACE(park);
        int rolls = 0;
        for (int deg = -30; deg <= 30; ++deg) {
            if (rolls % scene_coinroll::kCoinsPerGame == 0) {
                if (parkHook) rt().removeFrameHook(parkHook);
                enter();
                parkBlocker(park);
            }
            ++rolls;
            SCOPED_TRACE(deg);
            rollAndSettle(deg);
            const std::string by = game().lastRoll().by;
            const bool hole = by.rfind("hole", 0) == 0, wall = by.rfind("wall", 0) == 0;
            EXPECT_TRUE(hole || wall || by == "blocker") << by;
            if (park < 0) {
                EXPECT_NE(by, "blocker");
                if (hole) holesReached.insert(by);
            }
        }
    }
    EXPECT_EQ(holesReached.size(), 15u);
}

// The pause popup holds the swing, the blocker and a rolling coin where they are; resume goes on
// from the same frame (the coin a roll step further, the swing a degree further).
TEST_F(CoinrollFlow, ThePausePopupHoldsTheSwingTheBlockerAndARollingCoin) {
    enter();
    auto blocker = game().asset("blocker");
    const auto pause = [&] {
        tapObject(game().asset("pause"));
        ASSERT_TRUE(optionsMenu::group());
    };
    const auto resume = [&] {
        tap(384, 397.6);
        ASSERT_FALSE(optionsMenu::group());
    };
    for (int i = 0; i < 10; ++i)
        player->frame();
    // Which of the coin's spinning frames shows.
    const auto face = [&] {
        const auto& frames = game().coin()->children();
        return std::find_if(frames.begin(), frames.end(), [](const auto& f) { return f->isVisible; }) -
               frames.begin();
    };
    pause();
    const double angle = game().coin()->rotation, patrol = blocker->x;
    const auto shown = face();
    for (int i = 0; i < 90; ++i)
        player->frame();
    EXPECT_EQ(face(), shown);
    EXPECT_EQ(game().coin()->rotation, angle);
    EXPECT_EQ(game().asset("chute")->rotation, angle);
    EXPECT_EQ(blocker->x, patrol);
    resume();
    player->frame();
    EXPECT_NEAR(std::abs(game().coin()->rotation - angle), 2, 1e-9); // the tap's frame and this one
    EXPECT_NE(blocker->x, patrol);

    // A coin rolled up the open left side, held mid-roll.
    ASSERT_TRUE(player->rollAt(-28));
    while (game().state() == State::Gliding)
        player->frame();
    ASSERT_EQ(game().state(), State::Rolling);
    pause();
    const engine::Vec2 at{game().coin()->x, game().coin()->y};
    const int coins = game().coinsLeft();
    for (int i = 0; i < 90; ++i)
        player->frame();
    EXPECT_EQ(game().coin()->x, at.x);
    EXPECT_EQ(game().coin()->y, at.y);
    EXPECT_EQ(game().state(), State::Rolling);
    resume();
    const engine::Vec2 d = game().rollDirection();
    player->frame();
    EXPECT_NEAR(game().coin()->x, at.x + 2 * scene_coinroll::kRollStep * d.x, 1e-6);
    EXPECT_NEAR(game().coin()->y, at.y + 2 * scene_coinroll::kRollStep * d.y, 1e-6);
    player->waitRollEnd();
    EXPECT_EQ(game().coinsLeft(), coins);
    EXPECT_EQ(game().lastRoll().by, "hole1"); // the low side hole it was rolled at
}

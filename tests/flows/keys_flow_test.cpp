// Keys and controller buttons on the real screens: each presses its on-screen button through
// the touch path (so the buttons' own events follow), holds what a finger would hold, and
// never reaches past a popup's backdrop.

#include "FlowFixture.hpp"

#include "config/plinkoGeometry.hpp"
#include "gameplay/optionsMenu.hpp"
#include "main/globals.hpp"
#include "main/keyControls.hpp"
#include "scenes/scene_pinball.hpp"
#include "scenes/scene_plinko.hpp"

using namespace game;
using testing_support::FlowFixture;

class Keys : public FlowFixture {
protected:
    void SetUp() override {
        start();
        listen({"play_hit", "home_hit", "map_hit", "options_hit", "options_closed", "activate_claw",
                "move_claw", "roll_hit", "spin_hit"});
        rt().input().onReceived = [this](engine::Phase p, double x, double y) {
            touches.push_back({p, x, y});
        };
    }
    void down(const std::string& key) {
        rt().input().key(key, true);
        rt().frame();
    }
    void up(const std::string& key) {
        rt().input().key(key, false);
        rt().frame();
    }
    void press(const std::string& key) {
        down(key);
        up(key);
    }
    void enter(const std::string& bare) {
        TARGET_SCENE = bare;
        go("scene_clean");
        ASSERT_TRUE(runUntilScene(bare));
        runtime->advance(600);
    }
    struct Touch {
        engine::Phase phase;
        double x, y;
    };
    std::vector<Touch> touches;
};

// Each key on its screen raises the event of the button it stands for, as a tap would.
TEST_F(Keys, EveryKeyReachesItsButton) {
    struct Case {
        const char* scene;
        const char* key;
        const char* event;
    };
    const Case cases[] = {
        {"scene_menu", "return", "play_hit"},         {"scene_map", "escape", "home_hit"},
        {"scene_map", "pad back", "home_hit"},        {"scene_claw", "space", "activate_claw"},
        {"scene_claw", "pad a", "activate_claw"},     {"scene_claw", "escape", "options_hit"},
        {"scene_coinroll", "space", "roll_hit"},      {"scene_coinroll", "pad a", "roll_hit"},
        {"scene_coinroll", "escape", "options_hit"},  {"scene_wheel", "space", "spin_hit"},
        {"scene_wheel", "escape", "options_hit"},     {"scene_plinko", "escape", "options_hit"},
        {"scene_pinball", "pad back", "options_hit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.key);
        if (std::string(c.scene) == "scene_menu" || std::string(c.scene) == "scene_map")
            go(c.scene);
        else
            enter(c.scene);
        heard.clear();
        touches.clear();
        press(c.key);
        EXPECT_EQ(count(c.event), 1);
        // Through the touch path: a press and a release at one point of the button.
        ASSERT_EQ(touches.size(), 2u);
        EXPECT_EQ(touches[0].phase, engine::Phase::Began);
        EXPECT_EQ(touches[1].phase, engine::Phase::Ended);
        EXPECT_EQ(touches[0].x, touches[1].x);
        runtime->advance(1000);
    }
}

TEST_F(Keys, EscapeOpensThePausePopupAndClosesItAsItsBackdropWould) {
    enter("scene_claw");
    press("escape");
    ASSERT_TRUE(optionsMenu::group());
    // Under the popup the claw's keys reach nothing: the backdrop covers the buttons.
    heard.clear();
    touches.clear();
    press("space");
    press("left");
    EXPECT_EQ(count("activate_claw"), 0);
    EXPECT_EQ(count("move_claw"), 0);
    EXPECT_TRUE(touches.empty());
    ASSERT_TRUE(optionsMenu::group());
    press("escape");
    EXPECT_FALSE(optionsMenu::group());
    EXPECT_EQ(count("options_closed"), 1);
    EXPECT_EQ(scene(), "scenes.scene_claw");
}

TEST_F(Keys, ArrowsHoldTheClawControlOverUntilLetGo) {
    enter("scene_claw");
    down("left");
    ASSERT_EQ(count("move_claw"), 1);
    EXPECT_EQ(lastFields["move_claw"]["direction"].asString(), "left");
    // Right while left is held: the left touch ends (the claw stops) and a new one pushes right.
    down("right");
    EXPECT_EQ(lastFields["move_claw"]["direction"].asString(), "right");
    up("left"); // no longer the key holding the control
    EXPECT_EQ(lastFields["move_claw"]["direction"].asString(), "right");
    up("right");
    EXPECT_EQ(lastFields["move_claw"]["direction"].asString(), "stopped");
}

TEST_F(Keys, FlipperKeysHoldTheirFlipperUp) {
    enter("scene_pinball");
    auto& table = static_cast<scene_pinball&>(*rt().scenes().currentScene());
    press("z"); // the first press shoots the waiting ball
    runtime->advance(500);
    for (const char* key :
         {"left shift", "z", "left", "pad leftshoulder", "right shift", "/", "right", "pad rightshoulder"}) {
        SCOPED_TRACE(key);
        const bool left = std::string(key).find("left") != std::string::npos || std::string(key) == "z";
        const auto flipper = table.asset(left ? "flipper_left" : "flipper_right");
        down(key);
        EXPECT_EQ(flipper->props["strPhase"].asString(), "held");
        runtime->advance(200);
        EXPECT_EQ(flipper->props["strPhase"].asString(), "held");
        up(key);
        runtime->advance(300);
    }
}

TEST_F(Keys, PlinkoArrowsMoveTheCoinAndSpaceDropsIt) {
    enter("scene_plinko");
    auto& board = static_cast<scene_plinko&>(*rt().scenes().currentScene());
    const double home = board.coin()->x;
    down("right");
    for (int i = 0; i < 10; ++i)
        rt().frame();
    up("right");
    const double moved = board.coin()->x;
    EXPECT_GT(moved, home + 8 * keyControls::kCoinStep);
    EXPECT_EQ(board.coinState(), scene_plinko::CoinState::Dragging);
    // Far past the rail's end: the coin stops at it.
    down("pad left");
    for (int i = 0; i < 80; ++i)
        rt().frame();
    up("pad left");
    EXPECT_DOUBLE_EQ(board.coin()->x, plinkoGeometry::kDragMinX);
    press("space");
    EXPECT_EQ(board.coinState(), scene_plinko::CoinState::Falling);
    EXPECT_DOUBLE_EQ(board.coin()->x, plinkoGeometry::kDragMinX);
}

TEST_F(Keys, EscapeWhileTheCoinIsHeldSendsItHomeBeforePausing) {
    enter("scene_plinko");
    auto& board = static_cast<scene_plinko&>(*rt().scenes().currentScene());
    const double home = board.coin()->x;
    press("left");
    ASSERT_LT(board.coin()->x, home);
    press("escape");
    EXPECT_EQ(count("options_hit"), 1);
    EXPECT_EQ(board.coinState(), scene_plinko::CoinState::Ready);
    EXPECT_DOUBLE_EQ(board.coin()->x, home);
}

TEST_F(Keys, NothingWhileTheMouseHoldsTheTouch) {
    go("scene_menu");
    rt().input().touchBegan(5, 5);
    rt().frame();
    press("return");
    EXPECT_EQ(count("play_hit"), 0);
    rt().input().touchEnded(5, 5);
    rt().frame();
    press("return");
    EXPECT_EQ(count("play_hit"), 1);
}

// The gallery closes on Escape as on a tap beside its pages; the menu under it took nothing.
TEST_F(Keys, EscapeClosesTheGallery) {
    go("scene_menu");
    press("escape"); // nothing to go back to on the menu
    EXPECT_TRUE(touches.empty());
    auto named = [&](const std::string& name) {
        std::function<bool(const engine::ObjectRef&)> find = [&](const engine::ObjectRef& o) {
            if (o->isRemoved()) return false;
            if (o->name == name) return true;
            if (o->kind() != engine::Kind::Group) return false;
            for (const auto& c : static_cast<const engine::Group&>(*o).children())
                if (find(c)) return true;
            return false;
        };
        return find(rt().stage());
    };
    heard.clear();
    listen({"gallery_hit"});
    // Opened by a tap, as there is no key for it.
    std::function<engine::ObjectRef(const engine::ObjectRef&)> button =
        [&](const engine::ObjectRef& o) -> engine::ObjectRef {
        const auto it = o->props.find("dispatch");
        if (it != o->props.end() && it->second.isString() && it->second.asString() == "gallery_hit") return o;
        if (o->kind() == engine::Kind::Group)
            for (const auto& c : static_cast<const engine::Group&>(*o).children())
                if (auto f = button(c)) return f;
        return nullptr;
    };
    tapObject(button(rt().stage()));
    runtime->advance(500);
    ASSERT_TRUE(named("gallery"));
    press("return"); // Play lies under the gallery's backdrop
    EXPECT_EQ(count("play_hit"), 0);
    press("escape");
    runtime->advance(500);
    EXPECT_FALSE(named("gallery"));
    EXPECT_EQ(scene(), "scenes.scene_menu");
}

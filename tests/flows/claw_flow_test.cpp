#include "FlowFixture.hpp"

#include "config/sharedGeometry.hpp"
#include "gameplay/claw.hpp"
#include "gameplay/machine.hpp"
#include "gameplay/optionsMenu.hpp"
#include "gameplay/winMenu.hpp"
#include "main/globals.hpp"
#include "scenes/scene_claw.hpp"
#include "scenes/scene_map.hpp"
#include "utility/fileParsing.hpp"

using namespace game;
using testing_support::FlowFixture;

class ClawFlow : public FlowFixture {
protected:
    void SetUp() override {
        start();
        listen({"button_click_sound", "claw_detach_sound", "claw_release_sound", "item_dropped", "win_sound",
                "prize_fell_sound", "claw_move_sound", "stop_sound", "showBannerAd"});
    }
    void enterClaw() {
        TARGET_SCENE = "scene_claw";
        go("scene_clean");
        ASSERT_TRUE(runUntilScene("scene_claw"));
    }
    engine::ObjectRef control() { return machine::asset("claw_control"); }
    engine::ObjectRef button() { return machine::asset("button_claw"); }
    engine::Vec2 centre(const engine::ObjectRef& o) { return o->contentBounds().centre(); }
    double clawX() { return centre(claw::getHitbox()).x; }
    void pressButton() { tapObject(button()); }
    // Holds the claw control over to one side for a number of frames, then lets it go.
    void steer(int direction, int frames) {
        const engine::Vec2 c = centre(control());
        runtime->input().touchBegan(c.x, c.y);
        runtime->frame();
        runtime->input().touchMoved(c.x + 40 * direction, c.y);
        for (int i = 0; i < frames; ++i)
            runtime->frame();
        runtime->input().touchEnded(c.x + 40 * direction, c.y);
        runtime->frame();
    }
    // Steers until the claw is within one step of x.
    void steerTo(double x) {
        const double dx = x - clawX();
        if (std::abs(dx) < claw::kStep) return;
        // One frame goes to the began touch, one step per frame after the move.
        steer(dx > 0 ? 1 : -1, static_cast<int>(std::abs(dx) / claw::kStep));
    }
    void waitUntilStopped(int maxFrames = 200) {
        for (int i = 0; i < maxFrames && machine::state() != machine::ClawState::Stopped; ++i)
            runtime->frame();
        runtime->frame();
    }
    void freezeEggs() {
        for (const auto& e : machine::eggs())
            e->dropped = true; // never grabbed, never carried
    }
    // Lets the first n eggs go over the chute's opening, one per frame: each goes down.
    void sendDownTheChute(size_t n) {
        const engine::Vec2 chute = centre(machine::asset("drop_area"));
        const auto layer = machine::eggLayer();
        const auto eggs = machine::eggs();
        ASSERT_GE(eggs.size(), n);
        for (size_t i = 0; i < n; ++i) {
            eggs[i]->image->setPosition(chute.x - layer->x, chute.y - layer->y);
            eggs[i]->hitbox->setPosition(chute.x - layer->x, chute.y - layer->y);
            claw::setItem(eggs[i]);
            rt().bus().dispatchEvent("activate_claw");
            rt().frame();
            eggs[i]->dropped = false; // on its way down: not let go again
        }
    }
};

TEST_F(ClawFlow, PlayedByTouchFromTheMapToThreePrizesAndBack) {
    spinIntoOnly("claw", 5);
    EXPECT_TRUE(listPlayedGames->empty()); // the cycle is complete

    for (int attempt = 0; attempt < 40 && count("item_dropped") < 3; ++attempt) {
        // Aim at the first egg still in the cabinet, lower the hook and see what comes up.
        std::shared_ptr<Egg> aim;
        for (const auto& e : machine::eggs())
            if (!e->dropped && !e->pickedUp) aim = e;
        ASSERT_TRUE(aim);
        steerTo(centre(aim->hitbox).x + (attempt % 3) * 4);
        pressButton();
        waitUntilStopped();
        if (!claw::getHasItem()) continue;
        steer(-1, 100); // all the way over the chute
        pressButton();
        rt().advance(1600);
    }
    ASSERT_EQ(count("item_dropped"), 3);
    EXPECT_EQ(count("win_sound"), 3);
    const std::vector<std::string> won = machine::getEggs();
    rt().advance(500);
    ASSERT_TRUE(winMenu::group());
    rt().advance(2000 + 3 * 400);
    EXPECT_EQ(owned(), 3);
    EXPECT_EQ(fileParsing::getUserLevel(), 6);
    for (size_t i = 0; i < won.size(); ++i) {
        // The popup's eggs are the ones that went down the chute, in their order.
        EXPECT_EQ(won[i], machine::getEggs()[i]);
    }
    tapObject(winMenu::quitButton());
    ASSERT_TRUE(runUntilScene("scene_map"));
    auto& back = static_cast<scene_map&>(*rt().scenes().currentScene());
    EXPECT_EQ(back.token()->x, geometry::boardSpace(6).x);
    EXPECT_EQ(back.token()->y, geometry::boardSpace(6).y);
}

TEST_F(ClawFlow, HookTurnsAt576AndComesBackToExactlyZero) {
    enterClaw();
    freezeEggs();
    pressButton(); // the first step runs in the frame of the tap
    auto hook = claw::getHookGroup();
    std::vector<double> ys{hook->y};
    for (int i = 0; i < 70; ++i) {
        rt().frame();
        ys.push_back(hook->y);
    }
    EXPECT_EQ(ys[30], 31 * 18.0); // 558 on the way down
    EXPECT_EQ(ys[31], 558);       // 576 reached, turned, and up in the same tick
    EXPECT_EQ(*std::max_element(ys.begin(), ys.end()), 558);
    EXPECT_EQ(ys[31 + 31], 0);
    EXPECT_EQ(machine::state(), machine::ClawState::Stopped);
    EXPECT_EQ(count("claw_detach_sound"), 1);
}

// The pause popup holds the machine: the hook stops where it is on its way down and goes on
// from there, a step a frame, when the popup is closed.
TEST_F(ClawFlow, ThePausePopupHoldsTheHookWhereItIs) {
    enterClaw();
    freezeEggs();
    pressButton();
    auto hook = claw::getHookGroup();
    for (int i = 0; i < 5; ++i)
        rt().frame();
    const double y = hook->y;
    ASSERT_GT(y, 0);
    tapObject(machine::asset("button_pause"));
    ASSERT_TRUE(optionsMenu::group());
    rt().advance(3000);
    EXPECT_EQ(hook->y, y);
    EXPECT_EQ(machine::state(), machine::ClawState::MoveHookDown);
    tap(384, 397.6); // resume
    ASSERT_FALSE(optionsMenu::group());
    EXPECT_EQ(hook->y, y + 18); // the frame of the tap was the first one played again
    rt().frame();
    EXPECT_EQ(hook->y, y + 36);
}

TEST_F(ClawFlow, TapsWhileTheEmptyHookTravelsOnlyClick) {
    enterClaw();
    freezeEggs();
    auto on = button()->props["toggleOn"].asObject(), off = button()->props["toggleOff"].asObject();
    pressButton();
    EXPECT_TRUE(off->isVisible); // the toggle flips with every tap
    rt().advance(200);
    pressButton();
    pressButton();
    EXPECT_TRUE(off->isVisible);
    EXPECT_EQ(count("button_click_sound"), 3);
    EXPECT_EQ(count("claw_detach_sound"), 1);
    EXPECT_EQ(count("claw_release_sound"), 0);
    waitUntilStopped();
    EXPECT_TRUE(on->isVisible); // ready again
    EXPECT_FALSE(off->isVisible);
}

TEST_F(ClawFlow, ReleaseAtTheEdgeOfTheChuteGoesInAndOneUnitMoreMisses) {
    struct Case {
        double gap;
        bool chute;
    };
    for (const Case& c : {Case{0, true}, Case{1, false}}) {
        enterClaw();
        auto held = machine::eggs().front();
        for (const auto& e : machine::eggs())
            if (e != held) e->dropped = true;
        claw::setItem(held);
        rt().frame();
        // Put the claw so that the carried egg's hitbox begins exactly at the chute area's
        // right edge (or one unit past it).
        const engine::Bounds area = machine::asset("drop_area")->contentBounds();
        const double half = held->hitbox->contentBounds().width() / 2;
        claw::getGroup()->x += (area.xMax + half + c.gap) - clawX();
        rt().frame();
        ASSERT_NEAR(held->hitbox->contentBounds().xMin, area.xMax + c.gap, 1e-6);
        pressButton();
        EXPECT_EQ(count("claw_release_sound"), 1);
        rt().advance(1500);
        EXPECT_EQ(count("item_dropped"), c.chute ? 1 : 0) << c.gap;
        EXPECT_EQ(count("prize_fell_sound"), c.chute ? 0 : 1) << c.gap;
        heard.clear();
    }
}

TEST_F(ClawFlow, AMissedEggFallsAndCanBeGrabbedOnlyOnceItHasLanded) {
    enterClaw();
    auto egg = machine::eggs().front();
    for (const auto& e : machine::eggs())
        if (e != egg) e->dropped = true;
    claw::setItem(egg);
    steer(+1, 120); // to the right end, away from the chute
    pressButton();
    ASSERT_TRUE(egg->dropped);
    for (int i = 0; i < 20; ++i) {
        rt().frame();
        EXPECT_FALSE(claw::getHasItem()) << "grabbed while falling, frame " << i;
    }
    rt().advance(200);
    EXPECT_DOUBLE_EQ(egg->image->y, 795.2);
    EXPECT_FALSE(egg->dropped);
    EXPECT_EQ(count("prize_fell_sound"), 1);
    steerTo(centre(egg->hitbox).x);
    pressButton();
    waitUntilStopped();
    EXPECT_EQ(claw::getItem(), egg);
}

// A missed egg let go over the pile lands on top of the eggs under it, drawn in front of them,
// not sunk into them or behind them.
TEST_F(ClawFlow, AMissedEggLandsOnThePileInFrontOfTheEggsItLandsOn) {
    enterClaw();
    const auto eggs = machine::eggs();
    ASSERT_GE(eggs.size(), 4u);
    auto carried = eggs.back();
    std::shared_ptr<Egg> top; // the highest egg of the pile away from the chute
    for (const auto& e : eggs)
        if (e != carried && centre(e->hitbox).x > 300 && (!top || e->image->y < top->image->y)) top = e;
    ASSERT_TRUE(top);
    claw::setItem(carried);
    steerTo(centre(top->hitbox).x);
    pressButton();
    ASSERT_TRUE(carried->dropped);
    rt().advance(1000);
    ASSERT_FALSE(carried->dropped);
    EXPECT_EQ(count("prize_fell_sound"), 1);
    const double h = carried->image->height() * carried->image->yScale;
    const double w = carried->image->width() * carried->image->xScale;
    bool resting = carried->image->y == geometry::kClawMissFloorY;
    const auto layer = machine::eggLayer();
    for (const auto& e : eggs) {
        if (e == carried || std::abs(e->image->x - carried->image->x) >= 0.6 * w) continue;
        EXPECT_LE(carried->image->y, e->image->y - 0.55 * h + 1e-9) << "sunk into " << e->kind;
        resting = resting || std::abs(carried->image->y - (e->image->y - 0.55 * h)) < 1e-9;
        EXPECT_GT(layer->indexOf(*carried->image), layer->indexOf(*e->image)) << "behind " << e->kind;
    }
    EXPECT_TRUE(resting) << "floating at " << carried->image->y;
    EXPECT_LT(carried->image->y, top->image->y);
}

TEST_F(ClawFlow, LettingGoWhileRisingDropsAtOnceAndTheHookReturns) {
    enterClaw();
    freezeEggs();
    auto egg = machine::eggs().front();
    egg->dropped = false;
    steerTo(centre(egg->hitbox).x);
    pressButton();
    for (int i = 0; i < 60 && !claw::getHasItem(); ++i)
        rt().frame();
    ASSERT_EQ(claw::getItem(), egg);
    rt().frame();
    const double hookY = claw::getHookGroup()->y;
    ASSERT_GT(hookY, 0);
    pressButton(); // while rising with the egg: it is let go at this height
    EXPECT_FALSE(claw::getHasItem());
    EXPECT_TRUE(egg->dropped);
    EXPECT_EQ(machine::state(), machine::ClawState::Stopped);
    EXPECT_EQ(claw::getHookGroup()->y, hookY);
    rt().frame(); // stopped below the top: up again
    EXPECT_EQ(machine::state(), machine::ClawState::MoveHookUp);
    EXPECT_EQ(claw::getHookGroup()->y, hookY - 18);
    waitUntilStopped();
    EXPECT_EQ(claw::getHookGroup()->y, 0);
}

TEST_F(ClawFlow, ASecondEggTouchedWhileHoldingOneIsGrabbedToo) {
    enterClaw();
    auto first = machine::eggs()[0], second = machine::eggs()[1];
    for (const auto& e : machine::eggs())
        if (e != first && e != second) e->dropped = true;
    claw::setItem(first);
    rt().frame();
    // The second egg lies under the claw: the grab test finds it.
    const engine::Vec2 at = centre(claw::getHitbox());
    second->hitbox->setPosition(at.x, at.y + 11.36);
    rt().frame();
    EXPECT_EQ(claw::getItem(), second);
    EXPECT_TRUE(first->pickedUp);
    waitUntilStopped();
    pressButton(); // lets the second go; the first stays with the claw
    EXPECT_TRUE(second->dropped);
    EXPECT_TRUE(first->pickedUp);
    rt().advance(1000);
    EXPECT_NEAR(first->image->x, clawX(), 1e-6);
}

TEST_F(ClawFlow, TheThirdEggOpensTheWinPopupAndAFourthCountsOn) {
    enterClaw();
    auto& claw = static_cast<scene_claw&>(*rt().scenes().currentScene());
    EXPECT_EQ(static_cast<engine::Text&>(*claw.counterText()).text, "0");
    for (int i = 0; i < 3; ++i)
        rt().bus().dispatchEvent("item_dropped");
    rt().advance(500 - 1000.0 / 30);
    EXPECT_FALSE(winMenu::group() && winMenu::group()->isDescendantOf(*claw.view));
    rt().frame();
    ASSERT_TRUE(winMenu::group());
    EXPECT_TRUE(winMenu::group()->isDescendantOf(*claw.view));
    rt().bus().dispatchEvent("item_dropped");
    EXPECT_EQ(claw.counter(), 4);
    EXPECT_EQ(static_cast<engine::Text&>(*claw.counterText()).text, "4");
    // Redrawn under the open popup, which stays on top.
    EXPECT_EQ(claw.view->children().back(), winMenu::group());
    EXPECT_LT(claw.view->indexOf(*claw.counterText()), claw.view->indexOf(*winMenu::group()));
}

TEST_F(ClawFlow, LeavingDuringTheWaitOpensNothing) {
    enterClaw();
    const int level = fileParsing::getUserLevel();
    for (int i = 0; i < 3; ++i)
        rt().bus().dispatchEvent("item_dropped");
    rt().advance(200);
    go("scene_map");
    rt().advance(2000);
    EXPECT_EQ(fileParsing::getUserLevel(), level);
    EXPECT_EQ(owned(), 0);
}

TEST_F(ClawFlow, ControlSteersWithinItsTravelAndStopsItsSound) {
    enterClaw();
    freezeEggs();
    steer(+1, 10); // already at the right end
    EXPECT_NEAR(claw::getGroup()->x, 268.8, 1e-9);
    steer(-1, 200);
    EXPECT_NEAR(claw::getGroup()->x, -268.8, 1e-9);
    EXPECT_EQ(count("claw_move_sound"), 2);
    EXPECT_EQ(count("stop_sound"), 2);
    EXPECT_FALSE(isPlayingClawMoveSound);
    EXPECT_EQ(control()->x, control()->props["originalX"].asNumber()); // back at rest
}

// Quitting stops the claw scene in the frame of the tap: what falls due in that same frame (the
// end of the 500 ms wait, an award of the win popup) does not happen.
class ClawQuitFrames : public ClawFlow {
protected:
    engine::ObjectRef pauseButton(const std::string& name) {
        if (auto popup = optionsMenu::group())
            for (const auto& c : popup->children())
                if (c->name == name) return c;
        return nullptr;
    }
    void winThree() {
        sendDownTheChute(3);
        while (count("item_dropped") < 3)
            rt().frame();
    }
};

TEST_F(ClawQuitFrames, QuitInThePausePopupOnTheFrameTheWaitEnds) {
    enterClaw();
    const int level = fileParsing::getUserLevel();
    winThree();
    rt().advance(500 - 1000.0 / 30); // the wait ends in the next frame
    rt().bus().dispatchEvent("options_hit");
    auto quit = pauseButton("quit");
    ASSERT_TRUE(quit);
    tapObject(quit);
    EXPECT_FALSE(winMenu::group());
    ASSERT_TRUE(runUntilScene("scene_map"));
    EXPECT_EQ(fileParsing::getUserLevel(), level);
}

TEST_F(ClawQuitFrames, QuitInTheWinPopupOnTheFrameOfTheThirdAward) {
    // First visit: how many frames after the popup opens the third prize is awarded.
    auto openPopup = [&] {
        enterClaw();
        winThree();
        while (!winMenu::group())
            rt().frame();
    };
    openPopup();
    int frames = 0;
    while (owned() < 3 && frames < 1000) {
        rt().frame();
        ++frames;
    }
    ASSERT_EQ(owned(), 3);
    go("scene_map");

    // Second visit: quit is tapped in exactly that frame.
    openPopup();
    for (int i = 1; i < frames; ++i)
        rt().frame();
    ASSERT_EQ(owned(), 5);
    ASSERT_TRUE(winMenu::quitButton()->isVisible);
    tapObject(winMenu::quitButton());
    ASSERT_TRUE(runUntilScene("scene_map"));
    rt().advance(3000);
    EXPECT_EQ(owned(), 5);
}

TEST_F(ClawFlow, AnEggDownTheChuteDuringTheWaitIsNotPartOfTheWin) {
    enterClaw();
    sendDownTheChute(4); // the fourth is announced one frame after the third
    rt().advance(1400);
    ASSERT_EQ(count("item_dropped"), 4);
    rt().advance(500);
    ASSERT_TRUE(winMenu::group());
    int shown = 0;
    for (const auto& c : winMenu::group()->children())
        shown += c->name.rfind("egg", 0) == 0;
    EXPECT_EQ(shown, 3);
    rt().advance(6000);
    EXPECT_EQ(owned(), 3);
}

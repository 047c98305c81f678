/*
 * Drives touches and taps through a layout of interactive controls and checks the events they
 * send, how they move or change their looks, and which input they let through. The layout is
 * loaded afresh for each test, and a full-screen rectangle beneath the controls logs what reaches
 * it in the floor list. An empty floor therefore means that the control swallowed the input.
 * Recorders listen on the bus for the controls' own events, and their order is part of what is
 * checked.
 */
#include "frameworkFixture.hpp"

#include "utility/assetManager.hpp"
#include "utility/factory.hpp"

using namespace game;
using fw_test::Framework;
using fw_test::Recorder;

class Touch : public Framework {
protected:
    engine::GroupRef view;
    assetManager::AssetTable a;
    // What reaches the full-screen rectangle under everything.
    std::vector<std::string> floor;

    // The base SetUp has to run first, because it creates the runtime that newParent() and the
    // loader use. A failed ASSERT here keeps the test body from running, so the tests can look up
    // controls without checking each one.
    void SetUp() override {
        Framework::SetUp();
        view = newParent();
        a = assetManager::getAssets("touch/controls", view);
        ASSERT_EQ(a.size(), 13u);
        auto f = a.get("floor");
        f->addEventListener("touch", engine::makeListener([this](const engine::Event& e) {
                                floor.push_back(e.string("phase"));
                            }));
        f->addEventListener("tap",
                            engine::makeListener([this](const engine::Event&) { floor.push_back("tap"); }));
    }
    // One call produces a whole press: began, ended and then the tap event. Like the helpers below
    // it runs a frame afterwards, so the effects can be checked on the next line.
    void tap(double x, double y) {
        rt().input().tap(x, y);
        rt().frame();
    }
    void began(double x, double y) {
        rt().input().touchBegan(x, y);
        rt().frame();
    }
    void moved(double x, double y) {
        rt().input().touchMoved(x, y);
        rt().frame();
    }
    void ended(double x, double y) {
        rt().input().touchEnded(x, y);
        rt().frame();
    }
    // Controls built from several parts keep references to them in their props, under the names
    // used here. The object must exist in the table, as the result is used without a null check.
    engine::ObjectRef prop(const std::string& object, const std::string& field) {
        return a.get(object)->props[field].asObject();
    }
};

TEST_F(Touch, ToggleFlipsWhatItShowsOnEveryTap) {
    Recorder rec(rt().bus(), {"toggle_hit"});
    engine::console::Capture cap;
    auto on = prop("toggle", "toggleOn"), off = prop("toggle", "toggleOff");
    ASSERT_TRUE(on && off);
    EXPECT_EQ(std::static_pointer_cast<engine::Group>(a.get("toggle"))->child(0),
              off); // the off image lies below
    EXPECT_TRUE(on->isVisible);
    EXPECT_FALSE(off->isVisible);

    tap(100, 100);
    tap(100, 100);
    // The field holds the state after the flip: the first tap goes from on to off.
    EXPECT_EQ(rec.with("toggle"), (std::vector<std::string>{"toggle_hit:off", "toggle_hit:on"}));
    EXPECT_EQ(rec.events[0].object("target"), a.get("toggle"));
    EXPECT_EQ(cap.count("toggle_hit"), 2u);
    // Its taps are swallowed; its touches are not.
    EXPECT_EQ(floor, (std::vector<std::string>{"began", "ended", "began", "ended"}));

    // Set by code: the next tap reads what is on screen.
    rec.clear();
    // After two taps the toggle was on again. Were that remembered apart from the images, the next
    // tap would report off; it reports on, because it goes by which image is visible.
    off->isVisible = true;
    on->isVisible = false;
    tap(100, 100);
    EXPECT_EQ(rec.with("toggle"), (std::vector<std::string>{"toggle_hit:on"}));
    EXPECT_TRUE(on->isVisible);
    EXPECT_FALSE(off->isVisible);
}

TEST_F(Touch, ClawControlStaysInItsLimitsAndSpringsBack) {
    Recorder rec(rt().bus(), {"move_claw", "stop_sound"});
    auto control = a.get("claw_control");
    // The limits are offsets from the resting place at x 384, so the control can travel between
    // 307.2 and 460.8.
    EXPECT_NEAR(control->props["minX"].asNumber(), -76.8, 1e-9);
    EXPECT_NEAR(control->props["maxX"].asNumber(), 76.8, 1e-9);

    began(384, 600);
    EXPECT_TRUE(control->props["isFocus"].asBool());
    moved(404, 600); // 20 right
    // The direction compares the control with its resting place, not with its last position. This
    // move goes left, yet it ends at rest and so has no direction to send.
    moved(384, 600); // exactly at rest: nothing is sent
    EXPECT_EQ(control->x, 384);
    moved(344, 600); // 40 left
    EXPECT_EQ(control->x, 344);
    moved(184, 610); // far past the left limit; no vertical room
    EXPECT_NEAR(control->x, 384 - 76.8, 1e-9);
    EXPECT_EQ(control->y, 600);
    moved(164, 600); // still pinned, still "left"
    // Movement is added up from one touch to the next, starting from the pinned place: 307.2 + 120
    // = 427.2. The finger itself is still 100 left of where it began, so a control that followed
    // the total offset would stay at the left limit.
    moved(284, 600); // 120 to the right of the limit: right of rest
    EXPECT_NEAR(control->x, 384 - 76.8 + 120, 1e-9);
    // Set by hand, so that the release has something to reset.
    isPlayingClawMoveSound = true;
    ended(284, 600);

    EXPECT_EQ(
        rec.with("direction"),
        (std::vector<std::string>{"move_claw:right", "move_claw:left", "move_claw:left", "move_claw:left",
                                  "move_claw:right", "stop_sound", "move_claw:stopped"}));
    // The sound is stopped before the claw is told to stop. This event has no direction field,
    // which is why it shows as a bare name in the list above.
    EXPECT_EQ(rec.events[5].string("sound"), "claw_move_sound");
    EXPECT_FALSE(isPlayingClawMoveSound);
    EXPECT_FALSE(control->props["isFocus"].asBool());
    EXPECT_EQ(control->x, 384);
    EXPECT_EQ(control->y, 600);
    // Its touches pass on: the floor saw the first phase (the rest went to the focus).
    EXPECT_EQ(floor.front(), "began");

    // Touched and let go without moving: the release sequence alone.
    rec.clear();
    // The sound flag is already false here, and stop_sound is sent all the same.
    tap(384, 600);
    EXPECT_EQ(rec.with("direction"), (std::vector<std::string>{"stop_sound", "move_claw:stopped"}));
}

TEST_F(Touch, ButtonsSendTheirEventsAndSwallowAsTheySay) {
    Recorder rec(rt().bus(), {"button_hit", "rect_hit", "inputNetTouched"});
    engine::console::Capture cap;
    // The button also reports the raw touches beneath its tap. Its own event comes last and has no
    // phase, so it appears as the bare name.
    tap(250, 100);
    EXPECT_EQ(rec.with("phase"),
              (std::vector<std::string>{"inputNetTouched:began", "inputNetTouched:ended", "button_hit"}));
    EXPECT_EQ(rec.events[2].object("target"), a.get("button"));
    // The original tap event travels inside the new one as an opaque value. This check is fatal
    // because the next line dereferences it, and the cast throws if another type is stored.
    ASSERT_TRUE(rec.events[2].get("event").isOpaque());
    EXPECT_EQ(std::any_cast<engine::Event>(*rec.events[2].get("event").asOpaque()).name, "tap");
    EXPECT_EQ(cap.count("button_hit"), 1u);
    EXPECT_TRUE(floor.empty());

    // The invisible button answers taps only: its touches reach the floor.
    rec.clear();
    tap(400, 100);
    EXPECT_EQ(rec.names(), (std::vector<std::string>{"rect_hit"}));
    EXPECT_EQ(floor, (std::vector<std::string>{"began", "ended"}));

    // The one-state button keeps the touch while the finger wanders off it.
    rec.clear();
    // The button test above left two entries here; without clearing them the last check would
    // fail.
    floor.clear();
    began(250, 100);
    // This point is 300 below the button, yet the moved and ended phases still go to it and not to
    // the floor.
    moved(250, 400);
    ended(250, 400);
    EXPECT_EQ(rec.with("phase"), (std::vector<std::string>{"inputNetTouched:began", "inputNetTouched:moved",
                                                           "inputNetTouched:ended"}));
    EXPECT_TRUE(floor.empty());
}

TEST_F(Touch, InputNetsReportEveryPhaseAndTheTap) {
    Recorder rec(rt().bus(), {"inputNetTouched"});
    // The entry without a phase is the tap, sent under the same event name as the touches.
    tap(550, 100);
    EXPECT_EQ(rec.with("phase"), (std::vector<std::string>{"inputNetTouched:began", "inputNetTouched:ended",
                                                           "inputNetTouched"}));
    rec.clear();
    tap(600, 800);
    EXPECT_EQ(rec.events.size(), 3u);
    EXPECT_TRUE(floor.empty());
}

TEST_F(Touch, TouchNetsSwallowEverything) {
    Recorder rec(rt().bus(), {"faded_hit", "net_touch"});
    // One press makes three input events, but this net answers with a single one.
    tap(76.8, 284);
    ASSERT_EQ(rec.names(), (std::vector<std::string>{"faded_hit"}));
    // The name of the net, as a string, not the object.
    EXPECT_TRUE(rec.events[0].get("target").isString());
    EXPECT_EQ(rec.events[0].string("target"), "faded");

    // Transparent, yet it covers the floor; every phase goes out with the touch itself.
    rec.clear();
    // The events differ only in the touch they carry under eventObj, so the phases are read from
    // there.
    began(230.4, 284);
    moved(235, 290);
    ended(235, 290);
    ASSERT_EQ(rec.names(), (std::vector<std::string>{"net_touch", "net_touch", "net_touch"}));
    std::vector<std::string> phases;
    for (const auto& e : rec.events)
        phases.push_back(std::any_cast<engine::Event>(*e.get("eventObj").asOpaque()).string("phase"));
    EXPECT_EQ(phases, (std::vector<std::string>{"began", "moved", "ended"}));
    EXPECT_TRUE(floor.empty());
}

TEST_F(Touch, DraggableFollowsOnlyATouchThatBeganOnIt) {
    Recorder rec(rt().bus(), {"began_drag", "check_collision", "stop_drag"});
    auto drag = a.get("drag");
    // Effect, main image, second state, hitbox: bottom to top.
    ASSERT_EQ(std::static_pointer_cast<engine::Group>(drag)->numChildren(), 4u);
    EXPECT_FALSE(prop("drag", "onImage")->isVisible);
    EXPECT_FALSE(prop("drag", "secondState")->isVisible);
    EXPECT_EQ(prop("drag", "firstState")->name, "drag");
    EXPECT_EQ(prop("drag", "firstState")->props["dispatch"].asString(), "drag_thing");
    EXPECT_EQ(prop("drag", "hitbox")->props["dispatch"].asString(), "drag_hitbox");
    // The hitbox is scaled to the screen: 20 * 768 / 1136 is about 13.52.
    EXPECT_NEAR(prop("drag", "hitbox")->contentBounds().width(), 20 * 768.0 / 1136, 1e-9);

    // Begun outside, moved over it: nothing moves.
    began(400, 360);
    moved(400, 300);
    moved(420, 310);
    ended(420, 310);
    EXPECT_TRUE(rec.events.empty());
    // The group sits at 0 while its parts are drawn around (400, 300), so its position is the
    // distance it has been dragged.
    EXPECT_EQ(drag->x, 0);

    began(400, 300);
    moved(450, 320);
    moved(460, 330);
    ended(460, 330);
    EXPECT_EQ(rec.names(),
              (std::vector<std::string>{"began_drag", "check_collision", "check_collision", "stop_drag"}));
    for (const auto& e : rec.events)
        EXPECT_EQ(e.object("target"), drag);
    // The sum of both moves: 400 to 460 across and 300 to 330 down.
    EXPECT_EQ(drag->x, 60);
    EXPECT_EQ(drag->y, 30);
    EXPECT_FALSE(drag->props["isFocus"].asBool());
    // The stray touch began on the floor; over the draggable its phases were swallowed.
    EXPECT_EQ(floor, (std::vector<std::string>{"began"}));
}

TEST_F(Touch, SpawnerHandsTheDragToANewClone) {
    Recorder rec(rt().bus(), {"began_drag", "check_collision", "stop_drag"});
    auto spawner = a.get("spawner");
    // Counted before the touch, to show that one object is added and that it is gone again after
    // the release.
    const size_t before = view->numChildren();
    began(100, 800);
    ASSERT_EQ(view->numChildren(), before + 1);
    // New children go to the end of the list, which is also the top of the drawing order.
    auto clone = view->child(view->numChildren() - 1);
    EXPECT_EQ(clone->name, "clone");
    EXPECT_NEAR(clone->contentBounds().centre().x, 100, 1e-9);
    EXPECT_NEAR(clone->contentBounds().centre().y, 800, 1e-9);
    ASSERT_EQ(rec.names(), (std::vector<std::string>{"began_drag"}));
    // Listeners are handed the clone, not the spawner, from the first event on.
    EXPECT_EQ(rec.events[0].object("target"), clone);

    moved(150, 850);
    EXPECT_EQ(clone->x, 150);
    EXPECT_EQ(clone->y, 850);
    ended(150, 850);
    EXPECT_EQ(rec.names(), (std::vector<std::string>{"began_drag", "check_collision", "stop_drag"}));
    EXPECT_EQ(rec.events[2].object("target"), clone);
    // The clone is taken off the screen on release, after stop_drag has named it. The references
    // held here and in the recorded event still let the test inspect it.
    EXPECT_TRUE(clone->isRemoved());
    EXPECT_EQ(view->numChildren(), before);
    EXPECT_EQ(spawner->x, 100);
    EXPECT_EQ(spawner->y, 800);
    EXPECT_EQ(floor, (std::vector<std::string>{"began"})); // the spawner lets its touch pass
}

TEST_F(Touch, PushButtonSendsOnlyWhenReleasedOverIt) {
    Recorder rec(rt().bus(), {"push_hit"});
    auto push = std::static_pointer_cast<engine::Group>(a.get("push"));
    // Both looks are always present as children, and pressing only swaps which one is visible.
    auto rest = push->child(0), pressed = push->child(1);
    began(400, 800);
    EXPECT_TRUE(pressed->isVisible);
    EXPECT_FALSE(rest->isVisible);
    moved(400, 900); // off the button: back to rest
    EXPECT_FALSE(pressed->isVisible);
    // The touch began on the button, but the place of release decides: ended outside, it sends
    // nothing.
    ended(400, 900);
    EXPECT_TRUE(rec.events.empty());

    tap(400, 800);
    ASSERT_EQ(rec.names(), (std::vector<std::string>{"push_hit"}));
    // Unlike the other buttons, this one sends its event without a target or the original tap.
    EXPECT_TRUE(rec.events[0].fields.empty());
    EXPECT_TRUE(rest->isVisible);
    EXPECT_FALSE(pressed->isVisible);
}

TEST_F(Touch, HitboxObjectKeepsItsPartsWhereTheLayoutSaysAndIgnoresTouches) {
    auto egg = a.get("egg");
    auto hitbox = prop("egg", "hitbox");
    EXPECT_EQ(prop("egg", "image")->props["filename"].asString(), "img/egg.png");
    // Hidden, but still placed: its bounds can be measured, and its centre lies 10 below that of
    // the image.
    EXPECT_FALSE(hitbox->isVisible);
    EXPECT_EQ(hitbox->alpha, 0.4);
    EXPECT_EQ(hitbox->props["dispatch"].asString(), "egg_box");
    EXPECT_NEAR(prop("egg", "image")->contentBounds().centre().x, 600, 1e-9);
    EXPECT_NEAR(prop("egg", "image")->contentBounds().centre().y, 1000, 1e-9);
    EXPECT_NEAR(hitbox->contentBounds().centre().y, 1010, 1e-9);
    tap(600, 1000);
    // With no listeners on its parts, the whole press falls through to the floor, tap included.
    EXPECT_EQ(floor, (std::vector<std::string>{"began", "ended", "tap"}));
    EXPECT_FALSE(egg->hasEventListener("touch"));
}

/*
 * Feeds touches to the input queue and checks which objects hear them, and in what order. Touches
 * wait until the next frame, which handles them one after another. Each goes from the topmost
 * object under the finger through its groups to what lies beneath, until a handler returns true;
 * an object with the focus gets the touch wherever it is. Taps are derived from touches, and the
 * bus hears those that no object takes.
 */
#include "testRuntime.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Logs each call as "who:phase" or "who:tap", so one list shows both the order and the receivers.
// The handlers keep a pointer to the recorder, which must therefore stay in place as long as they
// can be called.
struct Recorder {
    std::vector<std::string> log;
    // The consume flag becomes the handler's return value: true ends the touch's way down.
    Handler touch(const std::string& who, bool consume) {
        return makeHandler([this, who, consume](const Event& e) {
            log.push_back(who + ":" + e.string("phase"));
            return consume;
        });
    }
    Handler tap(const std::string& who, bool consume) {
        return makeHandler([this, who, consume](const Event&) {
            log.push_back(who + ":tap");
            return consume;
        });
    }
};

} // namespace

TEST(Input, TopMostFirstAndConsumeStopsTheRest) {
    auto rt = testing_support::makeRuntime();
    auto& d = rt->display();
    // Positions are centres: this one spans 50 to 150 and the small one 75 to 125, so (100, 100)
    // hits both and (140, 140) only this one.
    auto low = d.newRect(rt->stage(), 100, 100, 100, 100);
    auto group = d.newGroup(rt->stage());
    auto high = d.newRect(group, 100, 100, 50, 50);
    Recorder r;
    low->addEventListener("touch", r.touch("low", false));
    group->addEventListener("touch", r.touch("group", false));
    high->addEventListener("touch", r.touch("high", false));
    rt->input().touchBegan(100, 100);
    rt->frame();
    // The object under the finger first, then the group holding it, then what lies beneath.
    EXPECT_EQ(r.log, (std::vector<std::string>{"high:began", "group:began", "low:began"}));

    r.log.clear();
    // Both handlers on the same object run; the true from the second then keeps the event from the
    // group and from the big rectangle.
    high->addEventListener("touch", r.touch("high2", true));
    rt->input().touchMoved(101, 100);
    rt->frame();
    EXPECT_EQ(r.log, (std::vector<std::string>{"high:moved", "high2:moved"}));

    // Outside the small rect only the big one answers; hidden objects take nothing unless
    // they are hit-testable.
    r.log.clear();
    rt->input().touchEnded(140, 140);
    rt->frame();
    low->isVisible = false;
    rt->input().touchBegan(140, 140);
    rt->frame();
    // The hidden rectangle added nothing: the single entry is from before it was hidden.
    EXPECT_EQ(r.log, (std::vector<std::string>{"low:ended"}));
    low->isHitTestable = true;
    rt->input().touchEnded(140, 140);
    rt->frame();
    EXPECT_EQ(r.log, (std::vector<std::string>{"low:ended", "low:ended"}));
}

TEST(Input, FocusSendsTheRestOfTheTouchToOneObject) {
    auto rt = testing_support::makeRuntime();
    auto& d = rt->display();
    auto knob = d.newRect(rt->stage(), 100, 100, 40, 40);
    auto other = d.newRect(rt->stage(), 400, 400, 100, 100);
    Recorder r;
    std::vector<double> starts;
    knob->addEventListener("touch", makeHandler([&](const Event& e) {
                               r.log.push_back("knob:" + e.string("phase"));
                               starts.push_back(e.number("xStart"));
                               // Set while the first of three queued touches is being handled, the
                               // focus already applies to the second one in the same frame.
                               if (e.string("phase") == "began") rt->input().setFocus(knob);
                               return true;
                           }));
    other->addEventListener("touch", r.touch("other", true));
    rt->input().touchBegan(100, 100);
    rt->input().touchMoved(400, 400); // over the other object, but the knob holds the focus
    rt->input().touchEnded(400, 400);
    rt->frame();
    EXPECT_EQ(r.log, (std::vector<std::string>{"knob:began", "knob:moved", "knob:ended"}));
    // The start point stays that of the first contact, although the finger has moved on to 400.
    EXPECT_EQ(starts, (std::vector<double>{100, 100, 100}));
    EXPECT_EQ(rt->input().focus(), nullptr); // released when the touch ends

    // Without focus a touch that began elsewhere reaches what it moves over.
    r.log.clear();
    rt->input().setFocus(nullptr);
    // Begins on empty ground, so nothing is logged until the move reaches the other object.
    rt->input().touchBegan(700, 1000);
    rt->input().touchMoved(400, 400);
    rt->frame();
    EXPECT_EQ(r.log, (std::vector<std::string>{"other:moved"}));
}

TEST(Input, TapsFollowShortTouchesOnly) {
    auto rt = testing_support::makeRuntime();
    auto button = rt->display().newRect(rt->stage(), 100, 100, 80, 80);
    Recorder r;
    button->addEventListener("touch", r.touch("b", false));
    button->addEventListener("tap", r.tap("b", true));
    std::vector<std::string> unhandled;
    rt->bus().addEventListener("tap", makeListener([&](const Event&) { unhandled.push_back("tap"); }));
    rt->input().tap(100, 100);
    rt->frame();
    EXPECT_EQ(r.log, (std::vector<std::string>{"b:began", "b:ended", "b:tap"}));

    r.log.clear();
    rt->input().touchBegan(80, 100);
    rt->input().touchMoved(80 + Input::kTapSlop + 1, 100); // strayed: a drag, not a tap
    // The finger ends only 2 units from where it began, but having once strayed past the slop is
    // enough to rule out a tap.
    rt->input().touchEnded(82, 100);
    rt->frame();
    EXPECT_EQ(r.log, (std::vector<std::string>{"b:began", "b:moved", "b:ended"}));

    rt->input().tap(600, 900); // on nothing: the bus hears it
    rt->frame();
    // Exactly one: the earlier tap was consumed by the button and so never reached the bus.
    EXPECT_EQ(unhandled.size(), 1u);
}

TEST(Input, AHandlerMayRemoveObjectsBeneath) {
    auto rt = testing_support::makeRuntime();
    auto low = rt->display().newRect(rt->stage(), 100, 100, 100, 100);
    auto high = rt->display().newRect(rt->stage(), 100, 100, 100, 100);
    int lowCalls = 0;
    low->addEventListener("tap", makeHandler([&](const Event&) { return ++lowCalls > 0; }));
    // Returning false lets the tap go on downwards, so only the removal can keep it from the lower
    // object. That object still exists, as the test holds a reference to it; it must be skipped
    // because it has left the tree.
    high->addEventListener("tap", makeHandler([&](const Event&) {
                               low->removeSelf();
                               return false;
                           }));
    rt->input().tap(100, 100);
    rt->frame();
    EXPECT_EQ(lowCalls, 0);
}

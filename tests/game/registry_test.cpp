/*
 * Registers listeners through eventManager under an event name and a tag, fires the events on the
 * runtime's bus or on a display object, and checks how often the handlers ran and which records
 * remain. SetUp makes the runtime before it initializes eventManager. The tests share one counting
 * handler, which adds to calls, and set calls back to 0 where a later phase needs its own count.
 */
#include "GameFixture.hpp"

#include "utility/eventManager.hpp"

using namespace game;
using testing_support::GameFixture;

class Registry : public GameFixture {
protected:
    void SetUp() override {
        makeRuntime();
        eventManager::initialize();
    }
    int calls = 0;
    // Reused across registrations, so that two records can be equal in their handler as well as in
    // name, target and tag.
    engine::Handler counting = engine::makeListener([this](const engine::Event&) { ++calls; });
};

TEST_F(Registry, RefusesAnEqualRecordWithItsConsoleLines) {
    engine::console::Capture cap;
    eventManager::addListener("play_hit", counting, "mainmenu");
    eventManager::addListener("play_hit", counting, "mainmenu");
    EXPECT_EQ(eventManager::records().size(), 1u);
    rt().bus().dispatchEvent("play_hit");
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(cap.lines().size(), 6u);
    EXPECT_EQ(cap.lines().front(), "LISTENER ALREADY IN TABLE");
    EXPECT_EQ(cap.lines()[1], "name: play_hit");
    // Tests only the start of the line: rfind with position 0 can match nowhere else, and the text
    // after the prefix is left open.
    EXPECT_EQ(cap.lines()[2].rfind("func: function: ", 0), 0u);
    EXPECT_EQ(cap.lines()[3], "target: Runtime");
    EXPECT_EQ(cap.lines()[4], "tag: mainmenu");
    EXPECT_EQ(cap.lines().back(), "END ALREADY IN TABLE");

    // A record without a tag equals any held record with the same name, handler and target.
    cap.clear();
    eventManager::addRecord(ListenerRecord{"play_hit", counting, BusMarker{}, std::nullopt});
    // One line fewer than the six above, since this record has no tag.
    EXPECT_EQ(cap.lines().size(), 5u);
    EXPECT_EQ(eventManager::records().size(), 1u);
}

TEST_F(Registry, OtherTagsAreOtherRecordsAndRemovalGoesByTagOrName) {
    auto button = rt().display().newRect(rt().stage(), 10, 10, 10, 10);
    int objectCalls = 0;
    auto onObject = engine::makeListener([&](const engine::Event&) { ++objectCalls; });
    eventManager::addListener("home_hit", counting, "map");
    eventManager::addListener("home_hit", counting, "plinko"); // attached twice
    eventManager::addListener("options_hit", counting, "map");
    eventManager::addObjectListener(button, "poke", onObject, "map");
    rt().bus().dispatchEvent("home_hit");
    // One dispatch reaches the handler once per record: the map and the plinko one make 2.
    EXPECT_EQ(calls, 2);

    eventManager::removeAllEvents("map"); // every name, bus and object targets alike
    calls = 0;
    rt().bus().dispatchEvent("home_hit");
    rt().bus().dispatchEvent("options_hit");
    button->dispatchEvent(engine::Event{"poke", {}});
    EXPECT_EQ(calls, 1); // only the plinko record is left
    EXPECT_EQ(objectCalls, 0);
    ASSERT_EQ(eventManager::records().size(), 1u);

    // A later visit may register the same handler again after its records went.
    eventManager::addListener("home_hit", counting, "map");
    // Two records hold this name by now, under plinko and map; both must go for the count to stay
    // 0.
    eventManager::removeEvent("home_hit"); // by name, under every tag
    calls = 0;
    rt().bus().dispatchEvent("home_hit");
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(eventManager::records().empty());

    engine::console::Capture cap;
    eventManager::removeAllEvents("nobody"); // matches nothing: nothing happens
    EXPECT_TRUE(cap.lines().empty());
}

TEST_F(Registry, ASecondStartReplacesTheFirst) {
    // SetUp has already started it once. A quiet add and a count of 1, not 2, show that the first
    // start leaves nothing behind that handles the event again.
    eventManager::initialize();
    engine::console::Capture cap;
    eventManager::addListener("play_hit", counting, "mainmenu");
    EXPECT_TRUE(cap.lines().empty());
    rt().bus().dispatchEvent("play_hit");
    EXPECT_EQ(calls, 1);
    eventManager::removeAllEvents("mainmenu");
    rt().bus().dispatchEvent("play_hit");
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(eventManager::records().empty());
}

// A scene's per-frame listeners skip the frames while the scene stands still, and still go with
// their tag.
TEST_F(Registry, PerFrameListenersOfASuspendedSceneSkipTheirFrames) {
    struct Plain : engine::Scene {
        // Listeners registered under plinko count as this scene's and stop with it; menu is not
        // among its tags.
        Plain() { tags = {"plinko"}; }
    };
    rt().scenes().registerScene("plain", [] { return std::make_unique<Plain>(); });
    rt().scenes().gotoScene("plain", engine::Effect::None);
    rt().frame();
    int other = 0;
    eventManager::addListener("enterFrame", counting, "plinko");
    eventManager::addListener("enterFrame", engine::makeListener([&](const engine::Event&) { ++other; }),
                              "menu");
    rt().advance(100);
    EXPECT_EQ(calls, 3);
    rt().suspend("pause", engine::HoldScope::Scene);
    rt().advance(100);
    EXPECT_EQ(calls, 3);
    // Three frames before the hold and three during it: 3 + 3 = 6.
    EXPECT_EQ(other, 6); // not the scene's
    rt().resume("pause");
    rt().frame();
    // Skipped frames are not made up: 3 + 1 = 4.
    EXPECT_EQ(calls, 4);
    eventManager::removeAllEvents("plinko");
    rt().frame();
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(eventManager::records().size(), 1u);
}

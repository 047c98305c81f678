// Window events to engine touches, and scripted input files.

#include "engine/Runtime.hpp"
#include "engine/platform/DesignView.hpp"
#include "engine/platform/InputMapper.hpp"
#include "engine/platform/InputScript.hpp"
#include "heap.hpp"
#include "testRuntime.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <string>
#include <vector>

using namespace engine;
using engine::platform::InputMapper;
using engine::platform::InputScript;

namespace {

constexpr double kFrameMs = 1000.0 / game::config::kFps;

// Equality compares the doubles exactly. The tests that use it pick places whose scaling has no
// rounding, such as a doubling; the others compare with a tolerance.
struct Seen {
    std::string what;
    double x, y;
    bool operator==(const Seen&) const = default;
};
// Lets a failed googletest comparison print the touches as readable text, such as began(200,400),
// instead of raw bytes.
std::ostream& operator<<(std::ostream& o, const Seen& s) {
    return o << s.what << "(" << s.x << "," << s.y << ")";
}

// A runtime whose full-screen backdrop records every touch and tap it gets.
struct Recorder {
    // The handlers keep this object's address, so a Recorder has to stay where it was built: after
    // a move they would still write to the old one.
    Recorder() {
        rt = testing_support::makeRuntime();
        // Placed by its centre: 384 either side of 384 and 568 either side of 568 cover the design
        // from 0,0 to 768,1136.
        auto back = rt->display().newRect(rt->stage(), 384, 568, 768, 1136);
        auto record = [this](const Event& e) {
            // A tap arrives as an event of its own name, while began, moved, ended and cancelled
            // are phases of a touch event. Both go into one list, which keeps their order.
            const std::string what = e.name == "tap" ? "tap" : e.string("phase");
            seen.push_back({what, e.number("x"), e.number("y")});
            return true;
        };
        back->addEventListener("touch", makeHandler(record));
        back->addEventListener("tap", makeHandler(record));
    }
    std::unique_ptr<Runtime> rt;
    std::vector<Seen> seen;
};

SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}
// No button state is filled in, so whether a move belongs to a drag has to come from the press the
// mapper handled earlier.
SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
// SDL gives a finger's place as a fraction of the window, not in points: x = 0.25 is a quarter of
// the way across, whatever the window's size.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

TEST(InputMapper, MouseIsTheFingerInDesignUnits) {
    Recorder r;
    InputMapper m(r.rt->input(), r.rt->contentWidth(), r.rt->contentHeight());
    // A window of half the design size: points double.
    m.handle(mouseMotion(10, 10), 384, 568);                                        // no button: nothing
    m.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 50, 50, SDL_BUTTON_RIGHT), 384, 568); // not the finger
    m.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200), 384, 568);
    m.handle(mouseMotion(150, 200), 384, 568);
    // The press travelled from 200 to 300 in design units, so this release ends the touch without
    // a tap.
    m.handle(mouseButton(SDL_MOUSEBUTTONUP, 150, 200), 384, 568);
    // A click without moving is also a tap.
    m.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 192, 284), 384, 568);
    m.handle(mouseButton(SDL_MOUSEBUTTONUP, 192, 284), 384, 568);
    // The mapper queues touches and the frame delivers them, so nothing is in the list before this
    // call.
    r.rt->frame();
    // The press at 100,200 becomes 100 * 768 / 384 = 200 and 200 * 1136 / 568 = 400. The motion
    // before any press and the right button leave no entry, and a tap follows the ended touch it
    // comes from.
    const std::vector<Seen> want{{"began", 200, 400}, {"moved", 300, 400}, {"ended", 300, 400},
                                 {"began", 384, 568}, {"ended", 384, 568}, {"tap", 384, 568}};
    EXPECT_EQ(r.seen, want);
}

// The design on screens of every shape: one scale for both axes, the whole design on screen
// and inside the safe area, centred in it; the picture's matrix puts the design's corners where
// a touch there comes back as those corners. Stretched: the whole screen, as it always was.
TEST(DesignView, OneScaleOnEveryScreenAndTouchesMapThroughTheSameRectangle) {
    using namespace engine::platform;
    struct Case {
        const char* screen;
        double w, h;
        Insets insets;
    };
    // The shapes make both axes the limiting one in turn: a tall phone is bounded by its width, a
    // turned one by its height. The insets shrink the area the design may use, not the screen that
    // touches are measured against.
    const Case cases[] = {
        {"phone 390x844", 390, 844, {}},
        {"phone 412x915", 412, 915, {}},
        {"phone 390x844 at 3 pixels a point", 1170, 2532, {}},
        {"phone with a notch", 390, 844, {0, 47, 0, 34}},
        {"phone turned, notch at the side", 844, 390, {47, 0, 47, 21}},
        {"desktop 1280x800", 1280, 800, {}},
        {"square", 1000, 1000, {}},
        {"the design's own size", 768, 1136, {}},
        {"a 2:3 screen", 640, 960, {}},
    };
    const double cw = game::config::kContentWidth, ch = game::config::kContentHeight;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        // For the 390x844 phone with a notch the free area is 390 by 844 - 47 - 34 = 763. The
        // scale is the smaller of 390 / 768 = 0.508 and 763 / 1136 = 0.672, so the design is 390
        // by 576.9, and centring puts its top at about 47 + 93 = 140.
        const DesignRect r = fitDesign(c.w, c.h, cw, ch, Fit::Uniform, c.insets);
        const double scale = r.w / cw;
        EXPECT_NEAR(r.h / ch, scale, 1e-12);
        // As large as fits: it meets the safe area on one axis.
        const double freeW = c.w - c.insets.left - c.insets.right,
                     freeH = c.h - c.insets.top - c.insets.bottom;
        EXPECT_NEAR(std::min(freeW / cw, freeH / ch), scale, 1e-12);
        // The rectangle's corner sits on a whole pixel, so it may stand up to half a pixel outside
        // the exact safe area; the four edge checks allow for that.
        EXPECT_GE(r.x, c.insets.left - 0.5);
        EXPECT_GE(r.y, c.insets.top - 0.5);
        EXPECT_LE(r.x + r.w, c.w - c.insets.right + 0.5);
        EXPECT_LE(r.y + r.h, c.h - c.insets.bottom + 0.5);
        // Moving the rectangle by half a pixel widens one margin and narrows the opposite one by
        // as much, so the two may differ by a whole pixel.
        EXPECT_NEAR(r.x - c.insets.left, c.w - c.insets.right - (r.x + r.w), 1.0); // centred
        EXPECT_NEAR(r.y - c.insets.top, c.h - c.insets.bottom - (r.y + r.h), 1.0);
        EXPECT_EQ(r.x, std::floor(r.x)); // on a whole pixel
        EXPECT_EQ(r.y, std::floor(r.y));

        // The corners go out through the picture's matrix and come back through the mapper, two
        // separate calculations. If they disagreed about scale or offset, players would touch
        // beside what they see.
        const Affine m = designToScreen(r, cw, ch).matrix;
        Recorder rec;
        // Touches a float's rounding past the design's edge land too.
        auto wide = rec.rt->display().newRect(rec.rt->stage(), cw / 2, ch / 2, cw + 10, ch + 10);
        // The wider rectangle reaches 5 units past the design on all sides. The backdrop ends
        // exactly at the edge, where a corner that comes back as -0.00001 would miss it.
        wide->addEventListener("touch", makeHandler([&](const Event& e) {
                                   rec.seen.push_back({e.string("phase"), e.number("x"), e.number("y")});
                                   return true;
                               }));
        InputMapper mapper(rec.rt->input(), cw, ch);
        // The window's points are its pixels here (the 3x case maps its own pixels alike).
        const ViewInWindow view{r.x, r.y, r.w, r.h, c.w, c.h};
        const Vec2 corners[] = {{0, 0}, {cw, 0}, {0, ch}, {cw, ch}, {cw / 2, ch / 2}};
        for (const Vec2 corner : corners) {
            const Vec2 at = m.apply(corner);
            // The recorder serves all five corners of a screen, so the earlier corner's touches
            // must go before the first entry is read below.
            rec.seen.clear();
            SDL_Event e{};
            e.type = SDL_FINGERDOWN;
            e.tfinger.fingerId = 1;
            e.tfinger.x = static_cast<float>(at.x / c.w);
            e.tfinger.y = static_cast<float>(at.y / c.h);
            mapper.handle(e, view);
            // Only the type changes: the same finger lifts at the same place, which leaves the
            // mapper free to accept the next corner's press.
            e.type = SDL_FINGERUP;
            mapper.handle(e, view);
            rec.rt->frame();
            ASSERT_FALSE(rec.seen.empty());
            // Within the float the finger's place travels in.
            EXPECT_NEAR(rec.seen[0].x, corner.x, 0.01);
            EXPECT_NEAR(rec.seen[0].y, corner.y, 0.01);
        }
        // Stretching ignores the insets and scales the two axes separately, so the rectangle is
        // the whole screen from 0,0.
        const DesignRect stretched = fitDesign(c.w, c.h, cw, ch, Fit::Stretch, c.insets);
        EXPECT_EQ(stretched, (DesignRect{0, 0, c.w, c.h}));
    }
}

TEST(InputMapper, OneFingerAtATimeAndNoDoubleCounting) {
    Recorder r;
    InputMapper m(r.rt->input(), r.rt->contentWidth(), r.rt->contentHeight());
    m.handle(finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f), 384, 568);
    m.handle(finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f), 384, 568); // a second finger: ignored
    // SDL also makes mouse events out of touches and marks them with this id. Taken as a real
    // mouse, they would count the same finger twice.
    m.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), 384, 568);
    m.handle(finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f), 384, 568);
    m.handle(finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f), 384, 568);
    // Lifting the ignored finger must not end the touch that finger 7 still holds.
    m.handle(finger(SDL_FINGERUP, 8, 0.1f, 0.1f), 384, 568);
    m.handle(finger(SDL_FINGERUP, 7, 0.5f, 0.5f), 384, 568);
    r.rt->frame();
    // A quarter of 768 is 192 and half of 1136 is 568; the window's own size drops out for
    // fingers. Having moved 192 units, the touch gives no tap.
    const std::vector<Seen> want{{"began", 192, 568}, {"moved", 384, 568}, {"ended", 384, 568}};
    EXPECT_EQ(r.seen, want);
}

TEST(InputMapper, LosingFocusCancelsTheTouch) {
    Recorder r;
    InputMapper m(r.rt->input(), r.rt->contentWidth(), r.rt->contentHeight());
    m.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100), 768, 1136);
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // The held touch is cancelled at its last known place, since a focus event carries no
    // position.
    m.handle(lost, 768, 1136);
    m.handle(mouseButton(SDL_MOUSEBUTTONUP, 100, 100), 768, 1136); // too late: no tap
    r.rt->frame();
    const std::vector<Seen> want{{"began", 100, 100}, {"cancelled", 100, 100}};
    EXPECT_EQ(r.seen, want);
}

TEST(InputScript, ActionsArriveAtTheFramesOfTheirTimes) {
    std::string error;
    // The later line has the earlier time, so this also checks that actions are ordered by time
    // and not by line.
    auto s = InputScript::parse("# a comment line\n"
                                "\n"
                                "100 drag 0 0 300 0 100   # three frames long\n"
                                "0 tap 10 20\n",
                                error, kFrameMs);
    ASSERT_TRUE(s) << error;
    Recorder r;
    std::vector<std::pair<std::uint64_t, Seen>> byFrame;
    for (int i = 0; i < 8; ++i) {
        // Due actions have to be queued before the frame that delivers them. The first pass runs
        // at 0 ms and is counted as frame 1, so 100 ms, three frames on, is frame 4.
        s->queueDue(r.rt->input(), r.rt->now());
        r.rt->frame();
        for (const auto& seen : r.seen)
            byFrame.push_back({r.rt->frameCount(), seen});
        r.seen.clear();
    }
    EXPECT_TRUE(s->finished());
    const std::vector<std::pair<std::uint64_t, Seen>> want{
        {1, {"began", 10, 20}}, {1, {"ended", 10, 20}}, {1, {"tap", 10, 20}}, // at 0 ms
        {4, {"began", 0, 0}},                                                 // 100 ms is frame 4
        {5, {"moved", 100, 0}}, {6, {"moved", 200, 0}},                       // one move a frame
        {7, {"moved", 300, 0}}, {7, {"ended", 300, 0}}};                      // 200 ms
    // The loop below indexes both lists by the wanted size, so a difference in length has to stop
    // the test here.
    ASSERT_EQ(byFrame.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(byFrame[i].first, want[i].first) << i;
        EXPECT_EQ(byFrame[i].second.what, want[i].second.what) << i;
        // A drag's places are computed from elapsed time, so they get a small tolerance; frames
        // and phases must match exactly.
        EXPECT_NEAR(byFrame[i].second.x, want[i].second.x, 1e-6) << i;
        EXPECT_NEAR(byFrame[i].second.y, want[i].second.y, 1e-6) << i;
    }
}

TEST(InputScript, LongDragsCostTheirLinesNotTheirFramesAndInterleaveByTime) {
    // Ten drags of an hour each are 1,080,000 moves: a script must not hold them all.
    std::string hour;
    for (int i = 0; i < 10; ++i)
        hour += "0 drag 1 1 2 2 3600000\n";
    std::string error;
    const std::size_t before = testing_support::heapBytes();
    auto longScript = InputScript::parse(hour, error, kFrameMs);
    ASSERT_TRUE(longScript) << error;
    // Even at one byte a move, 1,080,000 moves would exceed this limit of 1,048,576 bytes. The
    // text itself was allocated before the first reading, so it does not count.
    EXPECT_LT(testing_support::heapBytes() - before, std::size_t{1} << 20);
    EXPECT_EQ(longScript->endMs(), 3600000);

    // Two drags that overlap, and a touch written at the time of a move: by frame, and within
    // a frame in the order of the lines.
    auto s = InputScript::parse("0 drag 0 0 90 0 100\n"
                                "33.4 drag 500 0 530 0 33.3\n"
                                "66.7 move 7 7\n",
                                error, kFrameMs);
    ASSERT_TRUE(s) << error;
    std::vector<std::pair<int, std::string>> got;
    // The loop below counts with this frame field, so the callback labels an action with the frame
    // that queued it.
    struct Sink {
        std::vector<std::pair<int, std::string>>* got;
        int frame = 0;
    } sink{&got};
    // This watches actions as the script queues them; no frame is run here, so no touch is
    // delivered.
    s->onQueued = [&sink](const InputScript::Action& a) {
        sink.got->push_back({sink.frame, std::string(engine::phaseName(a.phase)) + " " +
                                             std::to_string(static_cast<int>(std::lround(a.x)))});
    };
    auto rt = testing_support::makeRuntime();
    for (; sink.frame < 6; ++sink.frame)
        s->queueDue(rt->input(), sink.frame * kFrameMs);
    EXPECT_TRUE(s->finished());
    // The second drag starts at 33.4 ms, just after frame 1 at 33.33, so it waits for frame 2.
    // Likewise its end and the single move, both at 66.7 ms, miss frame 2 at 66.67 and land in
    // frame 3, ahead of the first drag's last step at 100 ms.
    const std::vector<std::pair<int, std::string>> want{{0, "began 0"},  {1, "moved 30"},  {2, "began 500"},
                                                        {2, "moved 60"}, {3, "moved 530"}, {3, "ended 530"},
                                                        {3, "moved 7"},  {3, "moved 90"},  {3, "ended 90"}};
    EXPECT_EQ(got, want);
}

TEST(InputScript, BadLinesAreNamedByNumber) {
    struct Case {
        const char* text;
        const char* error;
    };
    // One bad line rejects the whole script, even after a good one. The limit is inclusive:
    // 3599000 + 1001 is one millisecond too many, while a drag ending at exactly 3600000 parses in
    // the test above.
    const Case cases[] = {
        {"10 tap 1 2\n20 poke 1 2\n", "line 2: unknown action 'poke' (tap, down, move, up, cancel, drag)"},
        {"tap 1 2\n", "line 1: expected a time in ms, found 'tap'"},
        {"-5 tap 1 2\n", "line 1: the time must be 0 or more"},
        {"10 tap 1\n", "line 1: tap takes X Y"},
        {"10 tap 1 two\n", "line 1: expected numbers after 'tap'"},
        {"10 drag 1 2 3 4\n", "line 1: drag takes X1 Y1 X2 Y2 DURATION_MS"},
        {"10 drag 1 2 3 4 -1\n", "line 1: the drag's duration must be 0 or more"},
        {"10\n", "line 1: expected an action after the time"},
        {"1e12 tap 1 2\n", "line 1: the time must be at most 3600000 ms"},
        {"1e308 tap 1 2\n", "line 1: the time must be at most 3600000 ms"},
        {"0 drag 1 2 3 4 1e10\n", "line 1: the drag must end by 3600000 ms"},
        {"3599000 drag 1 2 3 4 1001\n", "line 1: the drag must end by 3600000 ms"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::parse(c.text, error, kFrameMs)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    std::string error;
    EXPECT_FALSE(InputScript::load("/no/such/script.txt", error, kFrameMs));
    EXPECT_EQ(error, "cannot read /no/such/script.txt (No such file or directory)");
    // Neither a FIFO (it would block) nor a device (it never ends) is read.
    const auto fifo =
        std::filesystem::temp_directory_path() / ("pea-input-fifo-" + std::to_string(::getpid()));
    // mkfifo fails when the path exists, so anything left by an earlier run with the same process
    // id goes first.
    std::filesystem::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(InputScript::load(fifo, error, kFrameMs));
    EXPECT_EQ(error, "cannot read " + fifo.string() + " (it is not a regular file)");
    std::filesystem::remove(fifo);
    EXPECT_FALSE(InputScript::load("/dev/zero", error, kFrameMs));
    EXPECT_EQ(error, "cannot read /dev/zero (it is not a regular file)");
}

} // namespace

namespace {

// The repeat flag marks the presses the system generates while a key is held down.
SDL_Event keyEvent(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}
SDL_Event padButton(Uint32 type, SDL_GameControllerButton b) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = static_cast<Uint8>(b);
    return e;
}
SDL_Event padAxis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return e;
}

} // namespace

// Keys, controller buttons and the stick become named keys, delivered at the input step in
// order with the touches; repeats and F11 (the window's own) never reach the game.
TEST(InputMapper, KeysAndControllerBecomeNamedKeys) {
    Recorder r;
    std::vector<std::string> keys;
    r.rt->bus().addEventListener("key", makeListener([&](const Event& e) {
                                     keys.push_back(e.string("phase") + " " + e.string("name"));
                                 }));
    InputMapper m(r.rt->input(), r.rt->contentWidth(), r.rt->contentHeight());
    EXPECT_TRUE(m.handle(keyEvent(SDL_KEYDOWN, SDLK_ESCAPE), 768, 1136));
    // A repeat is still reported as handled although it yields no named key: the wanted list has a
    // single "down escape".
    EXPECT_TRUE(m.handle(keyEvent(SDL_KEYDOWN, SDLK_ESCAPE, true), 768, 1136));
    m.handle(keyEvent(SDL_KEYUP, SDLK_ESCAPE), 768, 1136);
    // False tells the caller that the mapper did not take the key.
    EXPECT_FALSE(m.handle(keyEvent(SDL_KEYDOWN, SDLK_F11), 768, 1136));
    for (SDL_Keycode k : {SDLK_LSHIFT, SDLK_SLASH, SDLK_z, SDLK_SPACE, SDLK_RETURN, SDLK_LEFT})
        m.handle(keyEvent(SDL_KEYDOWN, k), 768, 1136);
    m.handle(padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_BACK), 768, 1136);
    m.handle(padButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A), 768, 1136);
    m.handle(padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_LEFTSHOULDER), 768, 1136);
    // The stick presses past its threshold, holds through the band between, and lets go
    // only back near the middle; across the middle it lets one side go for the other.
    for (Sint16 v : {-8000, -20000, -14000, -30000, -5000, 20000, 32767, -32768})
        m.handle(padAxis(SDL_CONTROLLER_AXIS_LEFTX, v), 768, 1136);
    // Positive Y is down. The axes are tracked apart: the stick's left press is still held and
    // gets no "up" here.
    m.handle(padAxis(SDL_CONTROLLER_AXIS_LEFTY, 20000), 768, 1136);
    m.handle(padAxis(SDL_CONTROLLER_AXIS_RIGHTX, 32767), 768, 1136); // the other stick: nothing
    r.rt->frame();
    // Stick trace: -8000 is too weak, -20000 presses left, -14000 and -30000 hold it, -5000
    // releases it. 20000 presses right and 32767 holds it; the jump to -32768 releases right
    // before it presses left.
    const std::vector<std::string> want{
        "down escape",   "up escape",      "down left shift",       "down /",
        "down z",        "down space",     "down return",           "down left",
        "down pad back", "up pad a",       "down pad leftshoulder", "down pad left",
        "up pad left",   "down pad right", "up pad right",          "down pad left",
        "down pad down"};
    EXPECT_EQ(keys, want);
}

// A key that answers with touches acts in the same input step, after what came before it.
TEST(Input, TouchesQueuedByAKeyAreDeliveredInTheSameStep) {
    Recorder r;
    // Answering the press alone matters: a reply to the release as well would tap twice for one
    // keystroke.
    r.rt->bus().addEventListener("key", makeListener([&](const Event& e) {
                                     if (e.string("phase") == "down") r.rt->input().tap(10, 20);
                                 }));
    std::vector<std::string> queued;
    r.rt->input().onQueued = [&](Phase p, double, double) { queued.push_back(phaseName(p)); };
    r.rt->input().touchBegan(1, 1);
    r.rt->input().touchEnded(1, 1);
    r.rt->input().key("space", true);
    r.rt->frame();
    const std::vector<Seen> want{{"began", 1, 1},   {"ended", 1, 1},   {"tap", 1, 1},
                                 {"began", 10, 20}, {"ended", 10, 20}, {"tap", 10, 20}};
    EXPECT_EQ(r.seen, want);
    // Four touches are queued but six events seen: a tap is not queued itself, it is worked out
    // when the touch that ended is delivered.
    EXPECT_EQ(queued, (std::vector<std::string>{"began", "ended", "began", "ended"}));
}

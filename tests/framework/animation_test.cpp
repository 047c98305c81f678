/*
 * Plays sprite animations on the runtime's clock and checks which picture shows at which
 * millisecond, how often the cycle repeats, and what is left once it ends, is stopped or leaves
 * the screen. Tests build an animation with make(); run() then plays it frame by frame and keeps
 * only the moments at which showing() gives a new answer. A Recorder has to exist before the
 * animation plays, since it collects only events sent after its construction.
 */
#include "frameworkFixture.hpp"

#include "utility/animation.hpp"
#include "utility/factory.hpp"

#include <cmath>

using namespace game;
using fw_test::Framework;
using fw_test::Recorder;

namespace {

// What the animation shows: the file of the one visible frame, "" for none, "many" if more.
std::string showing(const animation::Animation& a) {
    std::string out;
    int visible = 0;
    for (const auto& f : a.frames)
        if (f->isVisible) {
            // The file kept is the last visible one, so this count is what tells one picture from
            // several.
            ++visible;
            out = f->filename;
        }
    return visible > 1 ? "many" : out;
}

struct Change {
    long ms;
    std::string file;
    bool operator==(const Change&) const = default;
};
// Without this, GoogleTest would print a mismatched Change as raw bytes.
std::ostream& operator<<(std::ostream& o, const Change& c) {
    return o << c.ms << ":" << c.file;
}

} // namespace

class Anim : public Framework {
protected:
    // The delay is the length of a whole cycle, shared by its frames: 400 ms over 4 frames is 100
    // ms a picture. A loops of 0 leaves loop_count out of the spec, while -1 is written and means
    // no end.
    animation::AnimationRef make(int frames, int delay, int loops, const char* style = nullptr) {
        // The picture files are 8 x 8, so a width of 30 on screen can only come from this spec.
        nlohmann::json spec = {{"type", "animation"}, {"name", "coin"}, {"filename", "anim/f"},
                               {"frames", frames},    {"width", 30},    {"height", 20},
                               {"delay", delay},      {"xPos", 100},    {"yPos", 200}};
        if (loops) spec["loop_count"] = loops;
        if (style) spec["style"] = style;
        auto built = factory::createObject(spec);
        rt().stage()->insert(built.object);
        return built.animation;
    }
    // Plays and samples after every frame: each change of what shows, with its time.
    std::vector<Change> run(const animation::AnimationRef& a, double ms) {
        const double start = rt().now();
        std::vector<Change> out;
        // No file is called "?", so the first sample is recorded even when nothing shows.
        std::string last = "?";
        auto sample = [&] {
            const std::string now = showing(*a);
            if (now != last) out.push_back({std::lround(rt().now() - start), now});
            last = now;
        };
        animation::play(a);
        // Sampled before a frame has run, which gives the entry at 0 ms.
        sample();
        while (rt().now() - start < ms) {
            rt().frame();
            sample();
        }
        return out;
    }
    static std::string f(int i) { return "anim/f" + std::to_string(i) + ".png"; }
};

TEST_F(Anim, FourFramesTwiceThenNothing) {
    Recorder rec(rt().bus(), {"end_coin"});
    engine::console::Capture cap;
    auto a = make(4, 400, 2);
    EXPECT_EQ(a->frames.size(), 4u);
    EXPECT_EQ(showing(*a), "");
    EXPECT_EQ(run(a, 1200), (std::vector<Change>{{0, f(1)},
                                                 {100, f(2)},
                                                 {200, f(3)},
                                                 {300, f(4)},
                                                 {400, f(1)},
                                                 {500, f(2)},
                                                 {600, f(3)},
                                                 {700, f(4)},
                                                 {800, ""}}));
    ASSERT_EQ(rec.events.size(), 1u);
    EXPECT_EQ(animation::fromValue(rec.events[0].get("target")), a);
    EXPECT_EQ(cap.count("endt"), 1u);
    EXPECT_FALSE(a->active);
    // Ending rewinds the counters, so the animation is ready to play from its first frame again.
    EXPECT_EQ(a->currentFrame, 0);
    EXPECT_EQ(a->currentLoop, 1);
    // Every frame at the given size, the group centred where its object spec says.
    for (const auto& fr : a->frames)
        EXPECT_EQ(fr->width(), 30);
    EXPECT_NEAR(a->group->contentBounds().centre().x, 100, 1e-9);
    EXPECT_NEAR(a->group->contentBounds().centre().y, 200, 1e-9);
}

TEST_F(Anim, BounceGoesThereAndBackWithoutRepeatingTheEnds) {
    auto a = make(4, 400, 2, "bounce");
    // Four frames out and two back make 6; the ends, 1 and 4, appear once per cycle.
    EXPECT_EQ(a->numFrames, 6);
    std::vector<std::string> files;
    for (const auto& fr : a->frames)
        files.push_back(fr->filename);
    EXPECT_EQ(files, (std::vector<std::string>{f(1), f(2), f(3), f(4), f(3), f(2)}));
    std::vector<Change> expect;
    const int order[] = {1, 2, 3, 4, 3, 2, 1, 2, 3, 4, 3, 2};
    // Six pictures share 400 ms, so times are rounded from multiples of 66.67: 0, 67, 133, 200.
    // Adding up a rounded step of 67 would already give 201 at the fourth picture.
    for (int i = 0; i < 12; ++i)
        expect.push_back({std::lround(i * 400.0 / 6), f(order[i])});
    expect.push_back({800, ""});
    EXPECT_EQ(run(a, 1000), expect);
}

TEST_F(Anim, TwoFrameBounceLoadsNoExtraImages) {
    auto a = make(2, 200, 2, "bounce");
    // Two frames have nothing between the ends to come back through, so the count stays 2 and each
    // lasts 100 ms.
    EXPECT_EQ(a->numFrames, 2);
    EXPECT_EQ(a->frames.size(), 2u);
    EXPECT_EQ(run(a, 500),
              (std::vector<Change>{{0, f(1)}, {100, f(2)}, {200, f(1)}, {300, f(2)}, {400, ""}}));
}

TEST_F(Anim, EndlessNeverEndsAndStopRewinds) {
    Recorder rec(rt().bus(), {"end_coin"});
    auto a = make(4, 400, -1);
    auto changes = run(a, 150); // frame 2 shows
    EXPECT_EQ(changes.back(), (Change{100, f(2)}));
    animation::stop(*a);
    EXPECT_EQ(showing(*a), "");
    EXPECT_FALSE(a->active);
    rt().advance(500);
    EXPECT_EQ(showing(*a), ""); // the pending step was cancelled
    // Played again: frame 1 of cycle 1, a full step long.
    EXPECT_EQ(run(a, 250), (std::vector<Change>{{0, f(1)}, {100, f(2)}, {200, f(3)}}));
    EXPECT_EQ(a->currentLoop, 1);
    // Ten more cycles of 400 ms.
    rt().advance(4000);
    EXPECT_TRUE(a->active);
    EXPECT_GT(a->currentLoop, 5);
    EXPECT_TRUE(rec.events.empty());
    EXPECT_EQ(showing(*a).empty(), false);

    // Taken off the screen, it stops stepping.
    a->group->removeSelf();
    // Two step lengths pass, enough for the step that was pending at the removal to come due; it
    // must not send end_coin.
    rt().advance(200);
    EXPECT_FALSE(a->active);
    EXPECT_TRUE(rec.events.empty());
}

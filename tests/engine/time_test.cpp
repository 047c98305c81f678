/*
 * Checks tweens, timers and the headless audio backend against the runtime's own clock, which the
 * tests move by running frames. Each frame adds 1000/30 ms, so a result is worked out from a count
 * of frames and no test waits in real time. Every test builds its own runtime, starts some work on
 * it, steps it with frame() or advance(), then reads object properties, callback counters or
 * channel state. Callbacks capture locals of the test by reference, so they record straight into
 * the values checked afterwards.
 */
#include "heap.hpp"
#include "testRuntime.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {
// Frames needed to reach a time on the 30 Hz clock.
int framesFor(double ms) {
    // Rounds up, as work falling due between two frames is seen at the later one: 400 ms gives 12
    // frames. The tiny subtraction stops a product that lands a hair above a whole number from
    // costing an extra frame.
    return static_cast<int>(std::ceil(ms * 30 / 1000 - 1e-9));
}
} // namespace

TEST(Tweens, InterpolateOverTheirTimeAndCompleteOnce) {
    auto rt = testing_support::makeRuntime();
    auto obj = rt->display().newRect(rt->stage(), 0, 0, 10, 10);
    int done = 0;
    rt->tweens().to(obj, {.x = 300, .alpha = 0}, {.time = 300, .onComplete = [&] { ++done; }});
    for (int i = 0; i < 4; ++i)
        rt->frame();
    EXPECT_NEAR(obj->x, 300 * (4 * 1000.0 / 30) / 300, 1e-6); // linear by default
    EXPECT_NEAR(obj->alpha, 1 - (4 * 1000.0 / 30) / 300, 1e-6);
    EXPECT_EQ(obj->y, 0); // untouched properties stay
    // Five more frames make nine, exactly 300 ms, so the end value is compared without a
    // tolerance.
    for (int i = 4; i < framesFor(300); ++i)
        rt->frame();
    EXPECT_EQ(obj->x, 300);
    EXPECT_EQ(done, 1);
    rt->frame();
    EXPECT_EQ(done, 1);
}

TEST(Tweens, DelaysAndStartValuesReadWhenTheyStart) {
    auto rt = testing_support::makeRuntime();
    auto obj = rt->display().newRect(rt->stage(), 0, 0, 10, 10);
    rt->tweens().to(obj, {.x = 100}, {.time = 100, .delay = 200});
    // Stops one frame short of the delay, at 5 frames or about 167 ms, so that the move below
    // still comes before the start values are read.
    for (int i = 0; i < framesFor(200) - 1; ++i)
        rt->frame();
    obj->x = 50; // moved before the tween begins: it starts from here
    rt->frame(); // the delay is over: start values are read
    EXPECT_NEAR(obj->x, 50, 1e-6);
    rt->frame();
    // One frame covers a third of the 100 ms and 50 units are left to go, so x is about 66.7.
    EXPECT_NEAR(obj->x, 50 + 50 * (1000.0 / 30) / 100, 1e-6);
    // A tween without properties is a delay.
    int fired = 0;
    const double t0 = rt->now();
    double firedAt = 0;
    rt->tweens().delay({.time = 400, .onComplete = [&] {
                            ++fired;
                            firedAt = rt->now();
                        }});
    rt->advance(1000);
    EXPECT_EQ(fired, 1);
    EXPECT_NEAR(firedAt - t0, framesFor(400) * 1000.0 / 30, 1e-6);
}

TEST(Tweens, CancelOneCancelOrPauseATag) {
    auto rt = testing_support::makeRuntime();
    auto a = rt->display().newRect(rt->stage(), 0, 0, 10, 10);
    auto b = rt->display().newRect(rt->stage(), 0, 0, 10, 10);
    auto c = rt->display().newRect(rt->stage(), 0, 0, 10, 10);
    int completions = 0;
    auto count = [&] { ++completions; };
    const TweenId one = rt->tweens().to(a, {.x = 100}, {.time = 100, .tag = "scene", .onComplete = count});
    rt->tweens().to(b, {.x = 100}, {.time = 100, .tag = "scene", .onComplete = count});
    rt->tweens().to(c, {.x = 100}, {.time = 100, .tag = "other", .onComplete = count});
    // Cancelled before any frame has run, so a never leaves 0 and its completion is not counted.
    rt->tweens().cancel(one);
    rt->tweens().pauseTag("scene");
    rt->advance(500);
    EXPECT_EQ(a->x, 0);
    EXPECT_EQ(b->x, 0); // paused
    EXPECT_EQ(c->x, 100);
    rt->tweens().resumeTag("scene");
    rt->frame();
    EXPECT_GT(b->x, 0);
    rt->tweens().cancelTag("scene");
    rt->advance(500);
    // b ran for a single frame between resume and cancel, so it stops part of the way.
    EXPECT_LT(b->x, 100);
    EXPECT_EQ(completions, 1); // only the untagged-by-scene one
    EXPECT_EQ(rt->tweens().activeCount(), 0u);
}

TEST(Tweens, ARemovedTargetIsLeftAlone) {
    auto rt = testing_support::makeRuntime();
    auto obj = rt->display().newRect(rt->stage(), 0, 0, 10, 10);
    bool completed = false;
    rt->tweens().to(obj, {.x = 100}, {.time = 100, .onComplete = [&] { completed = true; }});
    rt->frame();
    const double x = obj->x;
    obj->removeSelf();
    rt->advance(500);
    EXPECT_EQ(obj->x, x);
    EXPECT_FALSE(completed);
}

TEST(Timers, FireOnceAtTheirTimeAndPauseKeepsTheRest) {
    auto rt = testing_support::makeRuntime();
    std::vector<double> fired;
    const double t0 = rt->now();
    rt->timers().performWithDelay(200, [&] { fired.push_back(rt->now() - t0); });
    // Stores its time negated, so that the sign tells this timer's entry from the other's.
    const TimerId paused = rt->timers().performWithDelay(300, [&] { fired.push_back(-(rt->now() - t0)); });
    const TimerId cancelled = rt->timers().performWithDelay(100, [&] { fired.push_back(999); });
    rt->timers().cancel(cancelled);
    rt->advance(100); // 3 frames = 100 ms
    rt->timers().pause(paused);
    rt->advance(1000);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_NEAR(fired[0], 200, 1e-6); // 6 frames exactly
    // Paused 100 ms into its 300, it still has 200 left although another second has passed.
    EXPECT_NEAR(rt->timers().remaining(paused), 200, 1e-6);
    rt->timers().resume(paused);
    const double resumedAt = rt->now() - t0;
    rt->advance(1000);
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_NEAR(-fired[1] - resumedAt, 200, 1e-6);
    EXPECT_FALSE(rt->timers().isActive(paused));
}

TEST(SilentAudio, TheRuntimesOwnBackendKeepsTimeButHoldsNothingPerSound) {
    // Headless runs and the bot play on this backend for hours: a sound played must not cost
    // memory that stays.
    RuntimeConfig cfg;
    cfg.platform.resourceDir = cfg.platform.documentsDir = testing_support::scratchDir();
    Runtime rt(std::move(cfg));
    Audio& audio = rt.audio();
    const SoundId click = audio.load("assets/sound/click_long_file_name_of_some_length.mp3");
    ASSERT_GT(click, 0);
    // Measured after the load, so the sound's own registration is not counted against the plays.
    const std::size_t before = testing_support::heapBytes();
    for (int i = 0; i < 20000; ++i) {
        ASSERT_TRUE(audio.play(1 + i % 4, click, 0));
        audio.stop(1 + i % 4);
    }
    // 64 KiB over 20000 plays is about 3 bytes each, so even one pointer kept per play would fail.
    EXPECT_LT(testing_support::heapBytes() - before, std::size_t{64} << 10);
    ASSERT_TRUE(audio.play(2, click, 0));
    EXPECT_TRUE(audio.isChannelActive(2));
    for (int i = 0; i < framesFor(1000); ++i)
        rt.frame();
    EXPECT_FALSE(audio.isChannelActive(2)); // it still ends after its time
}

// The window's loop on SDL's dummy video driver: a window that loses the focus, is minimised or
// is hidden holds the game (its scene's timers stand still) and its sound (the audio output),
// and coming back lets both go on; a held game that stands still rests the loop until
// something wakes it.

#include "engine/Runtime.hpp"
#include "engine/platform/InputMapper.hpp"
#include "engine/platform/Window.hpp"
#include "testRuntime.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace engine;
namespace platform = engine::platform;

namespace {

struct Tagged : Scene {
    Tagged() { tags = {"tagged"}; }
};

// A small window on SDL's dummy driver whatever the environment says (probing for a display
// would load, and unload, libraries that only the sanitizers' leak check would notice), drawn
// by the engine, attached to the runtime.
std::unique_ptr<platform::Window> openWindow(Runtime& rt, const char* title) {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    platform::WindowOptions wo;
    wo.title = title;
    wo.width = 96;
    wo.height = 142;
    wo.contentWidth = rt.contentWidth();
    wo.contentHeight = rt.contentHeight();
    wo.drawPath = platform::DrawPath::Software;
    wo.allowInvisibleDriver = true; // SDL's dummy driver, as in every test here
    auto window = platform::Window::open(wo, testing_support::builtResources(), nullptr);
    if (window) rt.setRenderer(&window->renderer());
    return window;
}

void pushFocus(SDL_Window* window, Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.windowID = SDL_GetWindowID(window);
    SDL_PushEvent(&e);
}

} // namespace

TEST(WindowLoop, OutOfSightHoldsTheGameAndItsSoundUntilItComesBack) {
    auto rt = testing_support::makeRuntime();
    auto window = openWindow(*rt, "focus");
    ASSERT_TRUE(window) << SDL_GetError();
    rt->scenes().registerScene("tagged", [] { return std::make_unique<Tagged>(); });
    rt->scenes().gotoScene("tagged");
    rt->frame();

    struct Case {
        const char* hold;
        Uint8 away, back;
    };
    const Case cases[] = {{"focus", SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
                          {"minimised", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
                          {"hidden", SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}};
    platform::InputMapper mapper(rt->input(), rt->contentWidth(), rt->contentHeight());
    platform::WindowLoop loop(*rt, *window, mapper);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hold);
        int fired = 0;
        rt->timers().performWithDelay(
            100, [&] { ++fired; }, 1, "tagged");
        pushFocus(window->sdl(), c.away);
        loop.step();
        EXPECT_TRUE(rt->isHeld(c.hold));
        EXPECT_TRUE(rt->audio().outputHeld());
        for (int i = 0; i < 10; ++i)
            rt->frame();
        EXPECT_EQ(fired, 0);

        pushFocus(window->sdl(), c.back);
        loop.step();
        EXPECT_FALSE(rt->suspended());
        EXPECT_FALSE(rt->audio().outputHeld());
        for (int i = 0; i < 4; ++i)
            rt->frame();
        EXPECT_EQ(fired, 1);
    }
    rt->setRenderer(nullptr);
}

namespace {

// Steps the loop with a frame's wall time between steps until test() holds (a bounded number
// of times); whether it came to hold.
bool stepUntil(platform::WindowLoop& loop, const std::function<bool()>& test) {
    for (int i = 0; i < 200 && !test(); ++i) {
        SDL_Delay(35);
        loop.step();
    }
    return test();
}

} // namespace

TEST(WindowLoop, AHeldGameThatStandsStillRestsUntilSomethingWakesIt) {
    auto rt = testing_support::makeRuntime();
    auto window = openWindow(*rt, "rest");
    ASSERT_TRUE(window) << SDL_GetError();
    rt->scenes().registerScene("tagged", [] { return std::make_unique<Tagged>(); });
    rt->scenes().gotoScene("tagged");
    auto box = rt->display().newRect(rt->stage(), 100, 100, 50, 50);
    // The scene's own timer stands still under a hold; the cover's tween plays out first.
    int fired = 0;
    rt->timers().performWithDelay(
        100, [&] { ++fired; }, 1, "tagged");
    platform::InputMapper mapper(rt->input(), rt->contentWidth(), rt->contentHeight());
    platform::WindowLoop loop(*rt, *window, mapper);

    // Nothing moves, but nothing holds the game: it never rests (its per-frame work is its own).
    for (int i = 0; i < 8; ++i) {
        SDL_Delay(35);
        loop.step();
    }
    EXPECT_FALSE(loop.resting());

    rt->suspend("pause");
    rt->tweens().to(box, {.x = 200}, {.time = 200});
    ASSERT_TRUE(stepUntil(loop, [&] { return loop.resting(); })) << "the held game never rested";
    EXPECT_DOUBLE_EQ(box->x, 200) << "rested before the cover's tween had played out";
    const auto frames = rt->frameCount();
    for (int i = 0; i < 6; ++i) {
        SDL_Delay(35);
        loop.step();
    }
    EXPECT_EQ(rt->frameCount(), frames) << "a resting loop ran frames";
    EXPECT_TRUE(loop.resting());

    // An event wakes it; with nothing to do it rests again.
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    SDL_PushEvent(&e);
    SDL_Delay(35);
    loop.step();
    EXPECT_FALSE(loop.resting());
    EXPECT_GT(rt->frameCount(), frames);
    ASSERT_TRUE(stepUntil(loop, [&] { return loop.resting(); }));

    // A change to what it shows from outside the events is drawn, and wakes it.
    const auto drawn = window->renderer().framesDrawn();
    box->x = 300;
    loop.step();
    EXPECT_GT(window->renderer().framesDrawn(), drawn);
    EXPECT_FALSE(loop.resting());
    ASSERT_TRUE(stepUntil(loop, [&] { return loop.resting(); }));

    // So does the hold's end from outside the events (the page's own code), and the game goes on.
    rt->resume("pause");
    SDL_Delay(35);
    loop.step();
    EXPECT_FALSE(loop.resting());
    EXPECT_TRUE(stepUntil(loop, [&] { return fired == 1; })) << "the scene's timer never fired";
    rt->setRenderer(nullptr);
}

// The window's loop on SDL's dummy video driver: a window that loses the focus, is minimised or
// is hidden holds the game (its scene's timers stand still) and its sound (the audio output),
// and coming back lets both go on.

#include "engine/Runtime.hpp"
#include "engine/platform/InputMapper.hpp"
#include "engine/platform/Window.hpp"
#include "testRuntime.hpp"

#include <gtest/gtest.h>

using namespace engine;
namespace platform = engine::platform;

namespace {

struct Tagged : Scene {
    Tagged() { tags = {"tagged"}; }
};

void pushFocus(SDL_Window* window, Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.windowID = SDL_GetWindowID(window);
    SDL_PushEvent(&e);
}

} // namespace

TEST(WindowLoop, OutOfSightHoldsTheGameAndItsSoundUntilItComesBack) {
    // The dummy driver whatever the environment says: probing for a display would load (and
    // unload) libraries that only the sanitizers' leak check would notice.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto rt = testing_support::makeRuntime();
    platform::WindowOptions wo;
    wo.title = "focus";
    wo.width = 96;
    wo.height = 142;
    wo.contentWidth = rt->contentWidth();
    wo.contentHeight = rt->contentHeight();
    wo.drawPath = platform::DrawPath::Software;
    wo.allowInvisibleDriver = true; // SDL's dummy driver, as in every test here
    auto window = platform::Window::open(wo, testing_support::builtResources(), nullptr);
    ASSERT_TRUE(window) << SDL_GetError();
    rt->setRenderer(&window->renderer());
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

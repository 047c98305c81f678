// Drawing the real screens in full: the menu, the gallery over it, and the map with the
// wheel spinning, each reached through taps and drags on the built layouts and art, then
// drawn again and again as it stands (the skip of an unchanged tree is defeated, so each
// figure is what the screen costs on a frame where it moves). Printed beside the floor by
// frame_bench.cpp's reporter.

#include "benchRuntime.hpp"
#include "engine/Runtime.hpp"
#include "engine/platform/FontLibrary.hpp"
#include "engine/platform/OffscreenTarget.hpp"
#include "main/app.hpp"
#include "main/globals.hpp"
#include "main/main.hpp"
#include "main/startup.hpp"
#include "scenes/scene_map.hpp"
#include "scenes/scene_menu.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

struct Screens {
    // On a target of w x h pixels (0: the design's size); fit: the design at one scale with its
    // backdrop carried on beside it, else stretched over the target.
    explicit Screens(int w = 0, int h = 0, bool fit = false) {
        rt = bench::gameRuntime("screens", 7);
        fonts = std::make_shared<engine::platform::FontLibrary>(PEA_BENCH_RESOURCES);
        fonts->install();
        const int cw = static_cast<int>(game::config::kContentWidth),
                  ch = static_cast<int>(game::config::kContentHeight);
        target = std::make_unique<engine::platform::OffscreenTarget>(PEA_BENCH_RESOURCES, fonts, w ? w : cw,
                                                                     h ? h : ch, cw, ch);
        if (fit)
            target->renderer().setDesignRect(
                engine::platform::fitDesign(w, h, cw, ch, engine::platform::Fit::Uniform));
        rt->setRenderer(&target->renderer());
        game::startup(*rt);
        rt->advance(1000);
    }
    ~Screens() {
        rt->setRenderer(nullptr);
        rt.reset();
        game::installRuntime(nullptr);
    }
    void tap(const engine::ObjectRef& o) {
        const engine::Vec2 c = o->contentBounds().centre();
        rt->input().tap(c.x, c.y);
        rt->frame();
    }
    template <class S> S* scene() { return dynamic_cast<S*>(rt->scenes().currentScene()); }
    std::unique_ptr<engine::Runtime> rt;
    std::shared_ptr<engine::platform::FontLibrary> fonts;
    std::unique_ptr<engine::platform::OffscreenTarget> target;
};

void drawScreen(benchmark::State& state, const std::function<bool(Screens&)>& reach, int w = 0, int h = 0,
                bool fit = false) {
    Screens s(w, h, fit);
    if (!reach(s)) {
        state.SkipWithError("the screen was not reached");
        return;
    }
    s.rt->draw();
    for (auto _ : state) {
        s.target->renderer().invalidate();
        s.rt->draw();
    }
}

void BM_Screen_Menu(benchmark::State& state) {
    drawScreen(state, [](Screens& s) { return s.scene<game::scene_menu>() != nullptr; });
}
BENCHMARK(BM_Screen_Menu)->Unit(benchmark::kMicrosecond);

// A 390 x 844 phone at two pixels a point: the menu at one scale with its backdrop carried on
// above and below, against the floor of the same screen stretched over the same pixels.
void BM_Screen_Menu_Phone_Stretched(benchmark::State& state) {
    drawScreen(
        state, [](Screens& s) { return s.scene<game::scene_menu>() != nullptr; }, 780, 1688, false);
}
BENCHMARK(BM_Screen_Menu_Phone_Stretched)->Unit(benchmark::kMicrosecond);
void BM_Screen_Menu_Phone_OneScale(benchmark::State& state) {
    drawScreen(
        state, [](Screens& s) { return s.scene<game::scene_menu>() != nullptr; }, 780, 1688, true);
}
BENCHMARK(BM_Screen_Menu_Phone_OneScale)->Unit(benchmark::kMicrosecond);

void BM_Screen_Gallery(benchmark::State& state) {
    drawScreen(state, [](Screens& s) {
        auto* menu = s.scene<game::scene_menu>();
        if (!menu) return false;
        s.tap(menu->asset("button_gallery"));
        s.rt->advance(500);
        return true;
    });
}
BENCHMARK(BM_Screen_Gallery)->Unit(benchmark::kMicrosecond);

void BM_Screen_MapWheelSpinning(benchmark::State& state) {
    drawScreen(state, [](Screens& s) {
        auto* menu = s.scene<game::scene_menu>();
        if (!menu) return false;
        s.tap(menu->asset("button_play"));
        s.rt->advance(1500);
        auto* map = s.scene<game::scene_map>();
        if (!map) return false;
        s.tap(map->token());
        s.rt->advance(600);
        const engine::Vec2 c = map->wheel()->localToContent(0, 0);
        s.rt->input().touchBegan(c.x + 200, c.y);
        s.rt->frame();
        for (int i = 1; i <= 5; ++i) {
            const double a = i * 12 * M_PI / 180;
            s.rt->input().touchMoved(c.x + 200 * std::cos(a), c.y + 200 * std::sin(a));
            s.rt->frame();
        }
        s.rt->input().touchEnded(c.x + 200 * std::cos(1.05), c.y + 200 * std::sin(1.05));
        s.rt->advance(500);
        return s.scene<game::scene_map>() != nullptr;
    });
}
BENCHMARK(BM_Screen_MapWheelSpinning)->Unit(benchmark::kMicrosecond);

// A frame of the map as a window draws it while the wheel spins: the wheel turned on by a
// frame's worth (7 degrees), and only what changed drawn.
void BM_Screen_MapWheelSpinning_Frame(benchmark::State& state) {
    Screens s;
    auto* menu = s.scene<game::scene_menu>();
    if (!menu) return state.SkipWithError("no menu");
    s.tap(menu->asset("button_play"));
    s.rt->advance(1500);
    auto* map = s.scene<game::scene_map>();
    if (!map) return state.SkipWithError("no map");
    s.tap(map->token());
    s.rt->advance(600);
    const engine::ObjectRef wheel = map->wheel();
    s.target->renderer().redrawChangesOnly = true;
    s.rt->draw();
    for (auto _ : state) {
        wheel->rotation += 7;
        s.rt->draw();
    }
}
BENCHMARK(BM_Screen_MapWheelSpinning_Frame)->Unit(benchmark::kMicrosecond);

} // namespace

// The pinball game as it runs: the real scene on the built resources, played by the scripted
// flipping player through its buttons. One frame of it (physics step, the scene's work and
// software rendering), and how much game time passes per second of wall-clock time, headless
// with the software renderer (as --headless runs) and with no renderer (as tests and tools
// run). Printed beside the floor by frame_bench.cpp's reporter.

#include "benchRuntime.hpp"
#include "engine/Runtime.hpp"
#include "engine/platform/FontLibrary.hpp"
#include "engine/platform/OffscreenTarget.hpp"
#include "main/app.hpp"
#include "main/globals.hpp"
#include "main/main.hpp"
#include "main/startup.hpp"
#include "player.hpp"
#include "scenes/scene_pinball.hpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

namespace {

struct PinballGame {
    explicit PinballGame(bool render, bool changesOnly = false) {
        rt = bench::gameRuntime("pinball", 7);
        if (render) {
            fonts = std::make_shared<engine::platform::FontLibrary>(PEA_BENCH_RESOURCES);
            fonts->install();
            target.emplace(PEA_BENCH_RESOURCES, fonts, static_cast<int>(game::config::kContentWidth),
                           static_cast<int>(game::config::kContentHeight));
            target->renderer().redrawChangesOnly = changesOnly;
            rt->setRenderer(&target->renderer());
        }
        game::startup(*rt);
        rt->frame();
        restart();
    }
    ~PinballGame() {
        rt->setRenderer(nullptr);
        rt.reset();
        game::installRuntime(nullptr);
    }
    // A new game, entered the way the map enters it.
    void restart() {
        game::TARGET_SCENE = "scene_pinball";
        game::changeScene("scene_clean");
        while (rt->scenes().currentSceneName() != game::sceneId("scene_clean"))
            rt->frame();
        while (!scene() || rt->scenes().inTransition())
            rt->frame();
        player.emplace(*rt, pinballPlayer::Style::Flipping, ++games);
    }
    game::scene_pinball* scene() const {
        return dynamic_cast<game::scene_pinball*>(rt->scenes().currentScene());
    }
    // One frame of play; a finished game is replaced by a new one outside the timing.
    void frame(benchmark::State& state) {
        player->beforeFrame();
        rt->frame();
        if (target) rt->draw();
        if (scene()->ballState() == game::scene_pinball::BallState::GameOver) {
            state.PauseTiming();
            restart();
            state.ResumeTiming();
        }
    }
    std::unique_ptr<engine::Runtime> rt;
    std::shared_ptr<engine::platform::FontLibrary> fonts;
    std::optional<engine::platform::OffscreenTarget> target;
    std::optional<pinballPlayer::ScriptedPlayer> player;
    std::uint32_t games = 0;
};

void BM_Pinball_Frame(benchmark::State& state) {
    PinballGame g(true);
    for (auto _ : state)
        g.frame(state);
}
BENCHMARK(BM_Pinball_Frame)->Unit(benchmark::kMicrosecond);

// The same frame as a window draws it: only what changed.
void BM_Pinball_Frame_Changes(benchmark::State& state) {
    PinballGame g(true, true);
    for (auto _ : state)
        g.frame(state);
}
BENCHMARK(BM_Pinball_Frame_Changes)->Unit(benchmark::kMicrosecond);

// Game seconds per wall second: the "game_s" counter is a rate.
void gameTime(benchmark::State& state, bool render) {
    PinballGame g(render);
    for (auto _ : state)
        g.frame(state);
    state.counters["game_s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * g.rt->frameMs() / 1000, benchmark::Counter::kIsRate);
}
void BM_Pinball_GameTime_Headless(benchmark::State& state) {
    gameTime(state, true);
}
BENCHMARK(BM_Pinball_GameTime_Headless)->Unit(benchmark::kMicrosecond)->UseRealTime();
void BM_Pinball_GameTime_NoRenderer(benchmark::State& state) {
    gameTime(state, false);
}
BENCHMARK(BM_Pinball_GameTime_NoRenderer)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

// Game time per second of wall-clock time for each of the five games, headless with no
// renderer (as tests and tools run): a game entered the way the map enters it, then 3000
// frames (100 s of game time) of play through touches: pinball by the scripted flipping
// player, the others by tapping their action (the claw's button, the roll, the spin, the
// plinko coin) every second and a half. The "game_s" counter is the rate; the reporter prints
// it beside the target.

#include "benchRuntime.hpp"
#include "engine/Runtime.hpp"
#include "main/app.hpp"
#include "main/globals.hpp"
#include "main/main.hpp"
#include "main/startup.hpp"
#include "player.hpp"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr int kFrames = 3000;

engine::ObjectRef findNamed(const engine::ObjectRef& o, const std::string& name) {
    if (!o || o->isRemoved()) return nullptr;
    if (o->name == name && o->isVisible) return o;
    if (o->kind() == engine::Kind::Group)
        for (const auto& c : static_cast<const engine::Group&>(*o).children())
            if (auto f = findNamed(c, name)) return f;
    return nullptr;
}

void gameTime(benchmark::State& state, const std::string& scene, const std::string& action) {
    double gameSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto rt = bench::gameRuntime("games-" + scene, 7);
        game::startup(*rt);
        rt->frame();
        game::TARGET_SCENE = scene;
        game::changeScene("scene_clean");
        while (rt->scenes().currentSceneName() != game::sceneId(scene) || rt->scenes().inTransition())
            rt->frame();
        std::optional<pinballPlayer::ScriptedPlayer> player;
        if (action.empty()) player.emplace(*rt, pinballPlayer::Style::Flipping, 1);
        state.ResumeTiming();
        for (int f = 0; f < kFrames; ++f) {
            if (player) {
                player->beforeFrame();
            } else if (f % 45 == 0) {
                if (auto o = findNamed(rt->stage(), action)) {
                    const engine::Vec2 c = o->contentBounds().centre();
                    rt->input().tap(c.x, c.y);
                }
            }
            rt->frame();
        }
        state.PauseTiming();
        gameSeconds += kFrames * rt->frameMs() / 1000;
        player.reset();
        rt.reset();
        game::installRuntime(nullptr);
        state.ResumeTiming();
    }
    state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}

void BM_Headless_GameTime_Claw(benchmark::State& s) {
    gameTime(s, "scene_claw", "button_claw");
}
void BM_Headless_GameTime_Pinball(benchmark::State& s) {
    gameTime(s, "scene_pinball", "");
}
void BM_Headless_GameTime_Plinko(benchmark::State& s) {
    gameTime(s, "scene_plinko", "coin");
}
void BM_Headless_GameTime_CoinRoll(benchmark::State& s) {
    gameTime(s, "scene_coinroll", "roll");
}
void BM_Headless_GameTime_PrizeWheel(benchmark::State& s) {
    gameTime(s, "scene_wheel", "spin");
}
BENCHMARK(BM_Headless_GameTime_Claw)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Headless_GameTime_Pinball)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Headless_GameTime_Plinko)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Headless_GameTime_CoinRoll)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Headless_GameTime_PrizeWheel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

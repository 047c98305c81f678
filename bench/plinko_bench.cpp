// One frame of the real plinko scene while its coin falls: the built layout and art, the 124
// pegs, dividers, walls and ground with their bodies, the bulb strip and the coin, with and
// without software rendering. Frames in which no coin falls (the 400 ms before the next coin,
// a fresh board after a win, the drag that lets the next coin go) run untimed. Printed beside
// the floor by frame_bench.cpp's reporter.

#include "benchRuntime.hpp"
#include "config/config.hpp"
#include "engine/Runtime.hpp"
#include "engine/platform/FontLibrary.hpp"
#include "engine/platform/OffscreenTarget.hpp"
#include "main/app.hpp"
#include "main/globals.hpp"
#include "main/main.hpp"
#include "main/startup.hpp"
#include "scenes/scene_plinko.hpp"

#include <benchmark/benchmark.h>

#include <memory>

using CoinState = game::scene_plinko::CoinState;

namespace {

class PlinkoBoard {
public:
    explicit PlinkoBoard(bool render) {
        rt_ = bench::gameRuntime("plinko", 5);
        fonts_ = std::make_shared<engine::platform::FontLibrary>(PEA_BENCH_RESOURCES);
        fonts_->install();
        if (render) {
            target_ = std::make_unique<engine::platform::OffscreenTarget>(
                PEA_BENCH_RESOURCES, fonts_, static_cast<int>(game::config::kContentWidth),
                static_cast<int>(game::config::kContentHeight));
            rt_->setRenderer(&target_->renderer());
        }
        game::startup(*rt_);
        rt_->advance(500);
        game::TARGET_SCENE = "scene_plinko";
    }
    ~PlinkoBoard() {
        rt_->setRenderer(nullptr);
        rt_.reset();
        game::installRuntime(nullptr);
    }

    engine::Runtime& rt() { return *rt_; }
    game::scene_plinko* scene() { return dynamic_cast<game::scene_plinko*>(rt_->scenes().currentScene()); }
    bool falling() {
        auto* s = scene();
        return s && s->coinState() == CoinState::Falling;
    }

    // Frames until the next coin falls: a fresh board when there is none or the last was won,
    // then a drag from the coin's home to the next of a spread of places along the rail.
    void letTheNextCoinGo() {
        for (int guard = 0; guard < 1000 && !falling(); ++guard) {
            auto* s = scene();
            if (!s || s->coinState() == CoinState::Won) {
                game::changeScene("scene_clean");
                rt_->advance(500);
                continue;
            }
            if (s->coinState() != CoinState::Ready) {
                rt_->frame();
                continue;
            }
            const engine::Vec2 home = s->coinHome();
            const double x = 150 + 61.0 * (drops_++ % 8);
            rt_->input().touchBegan(home.x, home.y);
            rt_->input().touchMoved(x, home.y);
            rt_->input().touchEnded(x, home.y);
            rt_->frame();
        }
    }

private:
    std::unique_ptr<engine::Runtime> rt_;
    std::shared_ptr<engine::platform::FontLibrary> fonts_;
    std::unique_ptr<engine::platform::OffscreenTarget> target_;
    int drops_ = 0;
};

void plinkoFrames(benchmark::State& state, bool render) {
    PlinkoBoard board(render);
    board.letTheNextCoinGo();
    board.rt().frame();
    if (render) board.rt().draw(); // textures load on the first drawing
    for (auto _ : state) {
        if (!board.falling()) {
            state.PauseTiming();
            board.letTheNextCoinGo();
            state.ResumeTiming();
        }
        board.rt().frame();
        if (render) board.rt().draw();
    }
}

void BM_Plinko_Frame_UpdateOnly(benchmark::State& state) {
    plinkoFrames(state, false);
}
BENCHMARK(BM_Plinko_Frame_UpdateOnly)->Unit(benchmark::kMicrosecond);

void BM_Plinko_Frame_UpdateAndRender(benchmark::State& state) {
    plinkoFrames(state, true);
}
BENCHMARK(BM_Plinko_Frame_UpdateAndRender)->Unit(benchmark::kMicrosecond);

} // namespace

// pea-plinko-drops [N] [SEED]: plays N coins (default 1000) on the real plinko board, headless
// and through touches: each coin is dragged from its home to an x drawn uniformly from the whole
// drag range by a generator seeded with SEED (default 1), and let go.
// pea-plinko-drops --every-unit: one coin from every whole x of the drag range instead (where a
// finger lands on a touch screen's whole points, some coins fall dead centre onto a peg). Prints the share of
// coins per slot, the same split by where the coins were let go, the longest fall in frames and how many
// coins landed by coming to rest away from the ground.

#include "config/plinkoGeometry.hpp"
#include "engine/Runtime.hpp"
#include "main/globals.hpp"
#include "main/main.hpp"
#include "main/startup.hpp"
#include "scenes/scene_plinko.hpp"
#include "toolRuntime.hpp"

#include <cli/commandLine.hpp>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

using namespace game;
namespace geo = game::plinkoGeometry;
using CoinState = scene_plinko::CoinState;

namespace {

constexpr int kBands = 6;                        // where coins were let go, in equal parts of the range
constexpr int kColumns = geo::kSlots.size() + 1; // the six slots, then "no slot"
constexpr int kMaxFallFrames = 3000;

struct Table {
    std::array<std::array<int, kColumns>, kBands> counts{};
    int drops = 0, stopped = 0, stoppedOnSlot = 0, neverLanded = 0, longest = 0;
    double longestFrom = 0;
    long long frames = 0;
};

bool reach(engine::Runtime& rt, const std::string& bare) {
    for (int i = 0; i < 600; ++i) {
        if (rt.scenes().currentSceneName() == sceneId(bare) && !rt.scenes().inTransition()) return true;
        rt.frame();
    }
    return false;
}

void printRow(const char* label, const std::array<int, kColumns>& row, int total) {
    std::printf("%-18s", label);
    for (int c : row)
        std::printf(" %6.1f%%", total ? 100.0 * c / total : 0.0);
    std::printf("   (%d coins)\n", total);
}

} // namespace

int main(int argc, char** argv) {
    bool everyUnit = false;
    int drops = 1000;
    unsigned long long seed = 1;
    CLI::App app{"Drops coins on the real plinko board through touches, from seeded places along the\n"
                 "whole rail, and prints the share per slot, the longest fall and how many coins came\n"
                 "to rest away from the ground.",
                 "pea-plinko-drops"};
    cli::setup(app);
    cli::addNumber(app, "N", drops, "how many coins (default 1000)", 1, 100000000)->type_name("");
    cli::addNumber<unsigned long long, unsigned long long>(
        app, "SEED", seed, "the generator's seed for where they are let go (default 1)")
        ->type_name("");
    app.add_flag("--every-unit", everyUnit,
                 "one coin from every whole x of the drag range instead (N is not\nused, the seed is 1)");
    if (const int exit = cli::parse(app, argc, argv); exit >= 0) return exit;
    if (everyUnit) {
        drops = static_cast<int>(geo::kDragMaxX - geo::kDragMinX) + 1;
        seed = 1;
    }
    engine::Runtime rt(toolRuntime::config(toolRuntime::freshDataDir("pea-plinko-drops")));
    rt.random().fixSeed(seed);
    startup(rt);
    if (!reach(rt, "scene_menu")) return 1;
    TARGET_SCENE = "scene_plinko";

    std::mt19937_64 gen(seed);
    std::uniform_real_distribution<double> aim(geo::kDragMinX, geo::kDragMaxX);
    Table t;
    while (t.drops < drops) {
        auto* scene = dynamic_cast<scene_plinko*>(rt.scenes().currentScene());
        if (!scene || scene->coinState() == CoinState::Won) {
            changeScene("scene_clean"); // a fresh board, as the restart button gives
            rt.frame();
            if (!reach(rt, "scene_plinko")) return 1;
            continue;
        }
        if (scene->coinState() != CoinState::Ready) {
            rt.frame();
            continue;
        }
        const double x = everyUnit ? geo::kDragMinX + t.drops : aim(gen);
        const engine::Vec2 home = scene->coinHome();
        rt.input().touchBegan(home.x, home.y);
        rt.frame();
        rt.input().touchMoved(x, home.y);
        rt.frame();
        rt.input().touchEnded(x, home.y);
        rt.frame();
        int frames = 0;
        while (scene->coinState() == CoinState::Falling && frames < kMaxFallFrames) {
            rt.frame();
            ++frames;
        }
        ++t.drops;
        if (scene->coinState() == CoinState::Falling) {
            ++t.neverLanded;
            changeScene("scene_clean");
            continue;
        }
        const auto& l = scene->lastLanding();
        const int band = std::min(
            kBands - 1, static_cast<int>((x - geo::kDragMinX) / (geo::kDragMaxX - geo::kDragMinX) * kBands));
        t.counts[static_cast<size_t>(band)][l.slot < 0 ? kColumns - 1 : static_cast<size_t>(l.slot)]++;
        t.frames += l.fallFrames;
        if (l.fallFrames > t.longest) {
            t.longest = l.fallFrames;
            t.longestFrom = x;
        }
        if (l.stopped) {
            ++t.stopped;
            t.stoppedOnSlot += l.slot >= 0;
        }
    }

    if (everyUnit)
        std::printf("%d drops, one from every whole x in [%g, %g]\n\n", t.drops, geo::kDragMinX,
                    geo::kDragMaxX);
    else
        std::printf("%d drops, let go at x uniform in [%g, %g], seed %llu\n\n", t.drops, geo::kDragMinX,
                    geo::kDragMaxX, seed);
    std::printf("%-18s", "slot");
    for (const auto& s : geo::kSlots)
        std::printf(" %4d pt", s.points);
    std::printf(" %7s\n", "none");
    std::array<int, kColumns> all{};
    int landed = 0;
    for (int b = 0; b < kBands; ++b) {
        int n = 0;
        for (int c = 0; c < kColumns; ++c) {
            all[static_cast<size_t>(c)] += t.counts[static_cast<size_t>(b)][static_cast<size_t>(c)];
            n += t.counts[static_cast<size_t>(b)][static_cast<size_t>(c)];
        }
        landed += n;
        const double w = (geo::kDragMaxX - geo::kDragMinX) / kBands;
        const std::string label = "  from x " + std::to_string(static_cast<int>(geo::kDragMinX + b * w)) +
                                  "-" + std::to_string(static_cast<int>(geo::kDragMinX + (b + 1) * w));
        printRow(label.c_str(), t.counts[static_cast<size_t>(b)], n);
    }
    printRow("all drops", all, landed);
    std::printf("\nlongest fall: %d frames (%.2f s), let go at x %.1f; mean fall %.1f frames\n", t.longest,
                t.longest / 30.0, t.longestFrom, landed ? static_cast<double>(t.frames) / landed : 0.0);
    std::printf("came to rest away from the ground (stopped-coin rule): %d (%d of them over a slot)\n",
                t.stopped, t.stoppedOnSlot);
    std::printf("never landed within %d frames: %d\n", kMaxFallFrames, t.neverLanded);
    return 0;
}

// pea-coinroll-figures [--games N] [--late MIN-MAX]: plays coin roll headless through taps on its
// roll button and prints what the field does with them.
//
//   1. The sweep: a coin rolled at every whole degree from -30 to 30, with the blocker away and
//      held at five points of its patrol: where each roll ends, the longest roll in frames (from
//      the press to the moment it meets something), and the share of rolls ending in each hole.
//   2. Win rates over N games each (200 by default) of a player who presses at random moments,
//      and of players who aim at the two 10s and wait for the blocker to be out of the way,
//      pressing on the dot, 0 to 150 ms late as a person does, or up to 2 or 3 frames (67 or
//      100 ms) early or late; and the share of their coins that the blocker took.
//   3. The late player: one who sees the screen MIN to MAX ms late (150 to 300 by default, drawn
//      afresh for every coin) and aims as the others do from what it sees, beside the same
//      player held at each whole number of frames late in that range.

#include "coinrollPlayer.hpp"
#include "config/coinrollGeometry.hpp"
#include "engine/Console.hpp"
#include "engine/Runtime.hpp"
#include "main/globals.hpp"
#include "main/main.hpp"
#include "main/startup.hpp"
#include "scenes/scene_coinroll.hpp"
#include "toolRuntime.hpp"

#include <cli/commandLine.hpp>

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace geo = game::coinrollGeometry;
using testing_support::CoinrollPlayer;

namespace {

struct Bench {
    engine::Runtime& rt;
    CoinrollPlayer player{rt};
    int hook = 0;

    // A fresh game through the hand-off, as restart does it.
    bool newGame() {
        game::TARGET_SCENE = "scene_coinroll";
        game::changeScene("scene_clean");
        for (int i = 0; i < 300; ++i) {
            rt.frame();
            if (player.inGame() && player.scene().state() == CoinrollPlayer::State::Aiming) return true;
        }
        std::fprintf(stderr, "pea-coinroll-figures: no coin roll game to play\n");
        return false;
    }
    // Holds the blocker at x (after the patrol's tween, before the roll's step looks at it).
    void park(double x) {
        unpark();
        auto blocker = player.scene().asset("blocker");
        hook = rt.addFrameHook([blocker, x](double) { blocker->x = x; });
    }
    void unpark() {
        if (hook) rt.removeFrameHook(hook);
        hook = 0;
    }
    int blocked = 0; // coins the blocker took, over every game played

    // Plays one game with the given way of pressing; returns the final score.
    int play(const std::function<bool()>& press) {
        if (!newGame()) return -1;
        while (player.waitForCoin()) {
            if (!press()) return -1;
            player.waitRollEnd();
            blocked += player.scene().lastRoll().by == "blocker";
        }
        return player.scene().score();
    }
};

void sweep(Bench& b) {
    std::printf("Sweep: one roll at every whole degree from -30 to 30 for each blocker place\n\n");
    std::printf("%-14s %6s %6s %8s %9s %12s\n", "blocker", "holes", "walls", "blocker", "off/none",
                "longest roll");
    std::map<std::string, int> byHoleAway, byHoleAll;
    int total = 0, allEnded = 0, longest = 0;
    const std::vector<std::pair<std::string, double>> places{
        {"away", -1000}, {"x 278 (home)", geo::kBlockerStart.x}, {"x 331", 331}, {"x 384", 384},
        {"x 437", 437},  {"x 490 (far)", geo::kBlockerPatrolX}};
    for (const auto& [label, x] : places) {
        int holes = 0, walls = 0, blocked = 0, other = 0, rolls = 0, maxFrames = 0;
        for (int deg = -30; deg <= 30; ++deg) {
            if (rolls++ % game::scene_coinroll::kCoinsPerGame == 0) {
                b.unpark();
                if (!b.newGame()) return;
                b.park(x);
            }
            const int ended = b.player.scene().rollsEnded();
            if (!b.player.rollAt(deg)) {
                ++other;
                continue;
            }
            b.player.waitRollEnd();
            b.player.waitForCoin();
            const auto& end = b.player.scene().lastRoll();
            ++total;
            if (b.player.scene().rollsEnded() != ended + 1) {
                ++other;
                continue;
            }
            ++allEnded;
            maxFrames = std::max(maxFrames, end.frames);
            if (end.by.rfind("hole", 0) == 0) {
                ++holes;
                ++byHoleAll[end.by];
                if (x < 0) ++byHoleAway[end.by];
            } else if (end.by.rfind("wall", 0) == 0) {
                ++walls;
            } else if (end.by == "blocker") {
                ++blocked;
            } else {
                ++other;
            }
        }
        longest = std::max(longest, maxFrames);
        std::printf("%-14s %6d %6d %8d %9d %9d fr\n", label.c_str(), holes, walls, blocked, other, maxFrames);
    }
    b.unpark();
    std::printf(
        "\n%d of %d rolls ended at a hole, a wall or the blocker; the longest took %d frames (%.2f s)\n\n",
        allEnded, total, longest, longest / 30.0);
    std::printf("%-7s %5s %18s %18s\n", "hole", "score", "blocker away", "all six places");
    for (int i = 1; i <= 15; ++i) {
        const std::string name = "hole" + std::to_string(i);
        std::printf("%-7s %5d %9d (%4.1f%%) %9d (%4.1f%%)\n", name.c_str(), geo::kHoles[i - 1].score,
                    byHoleAway[name], 100.0 * byHoleAway[name] / 61, byHoleAll[name],
                    100.0 * byHoleAll[name] / 366);
    }
    std::printf("\n");
}

// How late a person sees the screen, in ms.
struct Lateness {
    double minMs = 150, maxMs = 300;
};

// A person who sees the screen `lateMs` late: what it takes in shows the first frame that
// started at or before that moment, so it is that many whole frames behind.
int framesLate(double lateMs, double frameMs) {
    return static_cast<int>(std::ceil(lateMs / frameMs - 1e-9));
}

void winRates(Bench& b, int games, const Lateness& late) {
    std::printf("Win rates over %d games each (50 or more wins)\n\n", games);
    std::printf("%-44s %6s %6s %6s %6s %9s\n", "player", "mean", "min", "max", "wins", "blocked");
    std::mt19937 rng(2024);
    struct Player {
        std::string label;
        std::function<bool()> press;
    };
    const std::vector<double> tens{-6, 6};
    auto aimer = [&](int spread) {
        return [&b, &rng, &tens, spread] {
            const int jitter = spread ? std::uniform_int_distribution<int>(-spread, spread)(rng) : 0;
            return b.player.aimAtAny(tens, jitter);
        };
    };
    // A person's press lands 0 to 150 ms after the moment meant, uniformly; the tap reaches the
    // game at the first frame that starts at or after it.
    auto human = [&b, &rng, &tens] {
        const double lateMs = std::uniform_real_distribution<double>(0, 150)(rng);
        const int late = static_cast<int>(std::ceil(lateMs / b.rt.frameMs() - 1e-9));
        return b.player.aimAtAny(tens, late);
    };
    std::vector<Player> players{
        {"presses at a random moment (0 to 8 s)",
         [&] {
             const int wait = std::uniform_int_distribution<int>(0, 239)(rng);
             for (int i = 0; i < wait; ++i)
                 b.player.frame();
             b.player.pressRoll();
             return true;
         }},
        {"aims at a 10, right on time", aimer(0)},
        {"aims at a 10, presses 0 to 150 ms late", human},
        {"aims at a 10, up to 2 frames off (67 ms)", aimer(2)},
        {"aims at a 10, up to 3 frames off (100 ms)", aimer(3)},
    };
    // The late player aims like the others, from a screen it sees late.
    auto seesLate = [&b, &tens](std::function<int()> lateFrames) {
        return [&b, &tens, lateFrames] { return b.player.aimAtAny(tens, 0, 3000, lateFrames()); };
    };
    char label[96];
    std::snprintf(label, sizeof label, "aims at a 10, sees the screen %.0f-%.0f ms late", late.minMs,
                  late.maxMs);
    std::vector<Player> latePlayers{{label, seesLate([&b, &rng, late] {
                                         const double ms = std::uniform_real_distribution<double>(
                                             late.minMs, late.maxMs)(rng);
                                         return framesLate(ms, b.rt.frameMs());
                                     })}};
    const int fewest = framesLate(late.minMs, b.rt.frameMs()), most = framesLate(late.maxMs, b.rt.frameMs());
    for (int f = fewest; f <= most; ++f) {
        std::snprintf(label, sizeof label, "  ... always %d frames late (%.0f ms)", f, f * b.rt.frameMs());
        latePlayers.push_back({label, seesLate([f] { return f; })});
    }
    // The same player once it has learnt the swing's beat: it presses as much before what it sees
    // as it is late on average.
    const int learnt = (fewest + most + 1) / 2;
    std::snprintf(label, sizeof label, "  ... who has learnt to press %.0f ms early",
                  learnt * b.rt.frameMs());
    latePlayers.push_back({label, [&b, &rng, &tens, late, learnt] {
                               const double ms =
                                   std::uniform_real_distribution<double>(late.minMs, late.maxMs)(rng);
                               return b.player.aimAtAny(tens, -learnt, 3000, framesLate(ms, b.rt.frameMs()));
                           }});
    players.insert(players.end(), latePlayers.begin(), latePlayers.end());
    for (const auto& p : players) {
        int wins = 0, lo = 1000, hi = -1;
        long sum = 0;
        b.blocked = 0;
        for (int g = 0; g < games; ++g) {
            const int s = b.play(p.press);
            if (s < 0) return;
            sum += s;
            wins += s >= game::scene_coinroll::kScoreToWin;
            lo = std::min(lo, s);
            hi = std::max(hi, s);
        }
        std::printf("%-44s %6.1f %6d %6d %5.1f%% %8.1f%%\n", p.label.c_str(),
                    static_cast<double>(sum) / games, lo, hi, 100.0 * wins / games,
                    100.0 * b.blocked / (games * game::scene_coinroll::kCoinsPerGame));
    }
}

} // namespace

int main(int argc, char** argv) {
    int games = 200;
    Lateness late;
    CLI::App app{"Plays coin roll headless through its roll button and prints what the field does:\n"
                 "a roll at every whole degree against six places of the blocker, and the win rates\n"
                 "of a random player and of aiming players.",
                 "pea-coinroll-figures"};
    cli::setup(app);
    cli::addNumber(app, "--games", games, "games per player for the win rates (default 200)", 1, 1000000);
    // "MIN-MAX" in ms, 0 to 1000.
    auto readLate = [](const std::string& v) -> std::optional<Lateness> {
        double lo = 0, hi = 0;
        char end = 0;
        if (std::sscanf(v.c_str(), "%lf-%lf%c", &lo, &hi, &end) != 2 || lo < 0 || hi < lo || hi > 1000)
            return std::nullopt;
        return Lateness{lo, hi};
    };
    cli::addParsed(app, "--late", late, readLate, "MIN-MAX in ms from 0 to 1000 (150-300)",
                   "how late the late player sees the screen, in ms (default 150-300)", "MIN-MAX");
    if (const int exit = cli::parse(app, argc, argv); exit >= 0) return exit;
    {
        engine::Runtime rt(toolRuntime::config(toolRuntime::freshDataDir("pea-coinroll-figures")));
        rt.random().fixSeed(11);
        engine::console::Capture quiet; // the game's console lines would drown the figures
        game::startup(rt);
        rt.frame();
        Bench b{rt};
        sweep(b);
        winRates(b, games, late);
    }
    SDL_Quit();
    return 0;
}

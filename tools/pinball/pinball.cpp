// pea-pinball: plays seeded pinball games headless through the scripted players.
//
//   pea-pinball stats [--games N] [--first-seed S] [--late MIN-MAX]
//       N games (default 200) for each player (flipping ahead of the ball, reacting 100 to
//       200 ms after seeing it, mashing the buttons at random, launching only, and flipping on a
//       screen seen MIN to MAX ms late, 150 to 300 by default); prints the win rates, the scores
//       and the longest time a ball stayed in play, and the late player's wins by its lateness.
//   pea-pinball shots DIR [--seed S]
//       one flipping game with the renderer on; writes the table mid-game with and without the
//       physics outlines (pinball_midgame.png, pinball_debug.png), and the end (pinball_end.png),
//       at half size like the other review screenshots.
//   pea-pinball trace [--seed S] [--style flipping|launch]
//       one game as text: the ball's place and speed every frame, and every contact it makes.
//   pea-pinball film DIR [--seed S] [--every N] [--style flipping|launch]
//       a frame every N frames (default 10) of one game, for looking at how the ball runs:
//       contact sheets of 18 frames each at a third of their size (sheet_NN.png), numbered.

#include "player.hpp"

#include "config/runtimeSettings.hpp"
#include "engine/Console.hpp"
#include "engine/platform/FontLibrary.hpp"
#include "engine/platform/OffscreenTarget.hpp"
#include "main/app.hpp"
#include "main/globals.hpp"
#include "main/main.hpp"
#include "main/startup.hpp"
#include "scenes/scene_pinball.hpp"
#include "toolRuntime.hpp"

#include <cli/commandLine.hpp>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using pinballPlayer::Style;

namespace {

// A fresh game on its own record, entered into pinball through the hand-off scene.
struct Game {
    // The folder name carries the seed, so games with different seeds do not share a record. The
    // capture starts before the runtime exists so that it covers the runtime's whole life, and the
    // random seed is fixed before enter() runs any game code.
    explicit Game(std::uint32_t seed, bool quiet = true) {
        data = toolRuntime::freshDataDir("pea-pinball-" + std::to_string(seed));
        if (quiet) capture.emplace(true);
        rt = std::make_unique<engine::Runtime>(toolRuntime::config(data));
        rt->random().fixSeed(seed);
    }
    // Kept apart from the constructor so that film() can set a renderer before the game starts up.
    // The target scene has to be named before the change to the hand-off scene. The wait ends
    // after 60 frames at the latest, without reporting whether pinball was reached, which is why
    // later code checks the scene's type.
    void enter() {
        game::startup(*rt);
        rt->frame();
        game::TARGET_SCENE = "scene_pinball";
        game::changeScene("scene_clean");
        for (int i = 0; i < 60 && !dynamic_cast<game::scene_pinball*>(rt->scenes().currentScene()); ++i)
            rt->frame();
    }
    // The order matters. In film() the drawing target is declared after the Game and is destroyed
    // before it, so the renderer pointer is cleared before the runtime shuts down. The data folder
    // goes last, once no runtime uses it, and through an error code because an exception leaving a
    // destructor would end the program.
    ~Game() {
        if (rt) rt->setRenderer(nullptr);
        rt.reset();
        game::installRuntime(nullptr);
        std::error_code ec;
        fs::remove_all(data, ec);
    }
    // Counts captured console lines; without a capture the answer is 0, so the counts mean
    // something in quiet games alone.
    size_t lines(const std::string& line) const { return capture ? capture->count(line) : 0; }
    std::optional<engine::console::Capture> capture;
    fs::path data;
    std::unique_ptr<engine::Runtime> rt;
};

// The frame at half its size, each pixel the mean of four.
bool saveHalf(const engine::platform::OffscreenTarget& target, const fs::path& file) {
    // The picture goes through a temporary full-size PNG: pinball_end.png is first written as
    // pinball_end.png.full.png, loaded back and removed at once, even if loading failed.
    const fs::path full = file.string() + ".full.png";
    if (!target.savePng(full)) return false;
    SDL_Surface* loaded = IMG_Load(full.string().c_str());
    fs::remove(full);
    if (!loaded) return false;
    // The averaging below indexes bytes directly, so the pixels must be four bytes each, in the
    // same order as in the destination.
    SDL_Surface* src = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!src) return false;
    // The integer division drops a last odd row or column, which keeps 2 * x + 1 and 2 * y + 1
    // inside the source.
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, src->w / 2, src->h / 2, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < dst->h; ++y)
        for (int x = 0; x < dst->w; ++x)
            for (int c = 0; c < 4; ++c) {
                auto at = [&](int sx, int sy) {
                    // Rows are found through the pitch, since a surface may pad its rows beyond
                    // width times four.
                    return static_cast<const Uint8*>(src->pixels)[sy * src->pitch + sx * 4 + c];
                };
                const int sum =
                    at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1);
                // Adding 2 rounds to the nearest value: 10, 10, 11 and 11 sum to 42, and 44 / 4
                // gives 11 where plain division would give 10. The largest sum, 1020, still gives
                // 255 and fits the byte.
                static_cast<Uint8*>(dst->pixels)[y * dst->pitch + x * 4 + c] =
                    static_cast<Uint8>((sum + 2) / 4);
            }
    const bool ok = IMG_SavePNG(dst, file.string().c_str()) == 0;
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
    return ok;
}

// Frames at a third of their size, six to a row, three rows to a sheet.
class Sheets {
public:
    Sheets(fs::path dir) : dir_(std::move(dir)) {}
    // Writes the last, partly filled sheet: 19 frames give a full sheet_00.png and a sheet_01.png
    // holding one.
    ~Sheets() { flush(); }
    void add(const fs::path& frame) {
        SDL_Surface* img = IMG_Load(frame.string().c_str());
        if (!img) return;
        // The sheet is made when its first frame arrives, so a null sheet_ means that nothing
        // waits to be written.
        if (!sheet_)
            sheet_ = SDL_CreateRGBSurfaceWithFormat(0, kCols * kW, kRows * kH, 32, SDL_PIXELFORMAT_RGBA32);
        // Places fill from left to right, then down: with count_ at 7 the frame goes to column 1,
        // row 1, at x 256, y 379.
        SDL_Rect to{(count_ % kCols) * kW, (count_ / kCols) * kH, kW, kH};
        SDL_BlitScaled(img, nullptr, sheet_, &to);
        SDL_FreeSurface(img);
        if (++count_ == kCols * kRows) flush();
    }

private:
    static constexpr int kCols = 6, kRows = 3, kW = 256, kH = 379;
    // Does nothing without a sheet, so the destructor adds no blank one when the frames came out
    // at an exact multiple of 18. count_ starts again for the next sheet while index_ runs on,
    // which keeps the file names apart.
    void flush() {
        if (!sheet_) return;
        char name[32];
        std::snprintf(name, sizeof name, "sheet_%02d.png", index_++);
        IMG_SavePNG(sheet_, (dir_ / name).string().c_str());
        std::cout << "wrote " << (dir_ / name).string() << "\n";
        SDL_FreeSurface(sheet_);
        sheet_ = nullptr;
        count_ = 0;
    }
    fs::path dir_;
    SDL_Surface* sheet_ = nullptr;
    int count_ = 0, index_ = 0;
};

struct Tally {
    int games = 0, wins = 0, unfinished = 0, stalled = 0, escaped = 0;
    long scoreSum = 0;
    int best = 0;
    double longestBallMs = 0;
    std::uint32_t longestSeed = 0;
    std::vector<int> scores;
    std::map<int, std::pair<int, int>> byLateness; // frames late: games, wins
};

const char* styleName(Style style) {
    switch (style) {
    case Style::Flipping:
        return "flipping";
    case Style::Reacting:
        return "reacting";
    case Style::Mashing:
        return "mashing";
    case Style::Late:
        return "late";
    case Style::LateLearnt:
        return "late+";
    case Style::LaunchOnly:
        break;
    }
    return "launching";
}

int stats(int games, std::uint32_t firstSeed, pinballPlayer::Lateness late) {
    for (Style style : {Style::Flipping, Style::Reacting, Style::Mashing, Style::LaunchOnly, Style::Late,
                        Style::LateLearnt}) {
        Tally t;
        for (int i = 0; i < games; ++i) {
            const std::uint32_t seed = firstSeed + static_cast<std::uint32_t>(i);
            Game g(seed);
            g.enter();
            const auto r = pinballPlayer::playToEnd(*g.rt, style, seed, 10 * 60 * 1000, {}, late);
            ++t.games;
            ++t.byLateness[r.framesLate].first;
            t.byLateness[r.framesLate].second += r.won;
            t.stalled += static_cast<int>(g.lines("PINBALL: the ball stopped moving"));
            t.escaped += static_cast<int>(g.lines("PINBALL: the ball left the table"));
            t.wins += r.won;
            t.unfinished += !r.finished;
            t.scoreSum += r.score;
            t.best = std::max(t.best, r.score);
            t.scores.push_back(r.score);
            if (r.longestBallMs > t.longestBallMs) {
                t.longestBallMs = r.longestBallMs;
                t.longestSeed = seed;
            }
        }
        std::sort(t.scores.begin(), t.scores.end());
        std::printf("%-9s %d games, seeds %u-%u: won %d (%.1f%%), median score %d, mean %.1f, best %d, "
                    "longest ball %.1f s (seed %u), unfinished %d, balls stalled %d, escaped %d\n",
                    styleName(style), t.games, firstSeed, firstSeed + static_cast<std::uint32_t>(games) - 1,
                    t.wins, 100.0 * t.wins / t.games, t.scores[t.scores.size() / 2],
                    static_cast<double>(t.scoreSum) / t.games, t.best, t.longestBallMs / 1000, t.longestSeed,
                    t.unfinished, t.stalled, t.escaped);
        if (style == Style::Late || style == Style::LateLearnt) {
            std::printf("%-9s seeing %.0f-%.0f ms late:", styleName(style), late.minMs, late.maxMs);
            for (const auto& [frames, gw] : t.byLateness)
                std::printf(" %d frames (%.0f ms) won %d of %d;", frames,
                            frames * 1000.0 / game::config::kFps, gw.second, gw.first);
            std::printf("\n");
        }
        std::fflush(stdout);
    }
    return 0;
}

// Serves both shots and film: shotsOnly picks half-size pictures at chosen moments, otherwise
// frames are gathered on sheets. The renderer is set before enter(), so the game starts up with it
// in place.
int film(const fs::path& out, std::uint32_t seed, int every, Style style, bool shotsOnly) {
    fs::create_directories(out);
    Game g(seed, false);
    auto fonts = std::make_shared<engine::platform::FontLibrary>(toolRuntime::resourcesDir());
    fonts->install();
    engine::platform::OffscreenTarget target(toolRuntime::resourcesDir(), fonts,
                                             static_cast<int>(game::config::kContentWidth),
                                             static_cast<int>(game::config::kContentHeight));
    if (!target.valid()) return 1;
    g.rt->setRenderer(&target.renderer());
    g.enter();
    int frame = 0;
    bool midShot = false;
    Sheets sheets(out);
    auto shot = [&](const std::string& name) {
        g.rt->draw(); // only the frames written are drawn
        if ((shotsOnly ? saveHalf(target, out / name) : target.savePng(out / name)))
            std::cout << "wrote " << (out / name).string() << "\n";
    };
    // Plays for at most 600000 ms of game time, ten minutes. The callback runs after each frame
    // the player steps, so frame is 1 on its first call.
    const auto r = pinballPlayer::playToEnd(*g.rt, style, seed, 10 * 60 * 1000, [&] {
        ++frame;
        auto* s = dynamic_cast<game::scene_pinball*>(g.rt->scenes().currentScene());
        if (!shotsOnly) {
            if (frame % every == 0) {
                g.rt->draw();
                // frame.png is overwritten each time, so add() has to read it before the next one
                // is saved.
                if (target.savePng(out / "frame.png")) sheets.add(out / "frame.png");
            }
            return;
        }
        // Mid-game: the second ball in play, up among the bumpers, with some score.
        if (!midShot && s && s->ballsLeft() == 2 && s->ballTimeInPlay() > 1500 && s->ball() &&
            s->ball()->y < 700 && s->ball()->x < 690 && s->score() > 0) {
            midShot = true;
            shot("pinball_midgame.png");
            target.renderer().physicsOverlay = &g.rt->physics();
            // Steps the game one frame from inside the callback, without the player acting, so the
            // outlined picture is one frame later than the plain one. The overlay is taken off
            // afterwards to keep it out of the closing shot.
            g.rt->frame();
            shot("pinball_debug.png");
            target.renderer().physicsOverlay = nullptr;
        }
    });
    // Runs 2.5 s of game time past the end of play before the closing picture is drawn.
    g.rt->advance(2500);
    shot(shotsOnly ? "pinball_end.png" : "frame_end.png");
    std::printf("seed %u: score %d, %s, longest ball %.1f s\n", seed, r.score, r.won ? "won" : "lost",
                r.longestBallMs / 1000);
    return 0;
}

int trace(std::uint32_t seed, Style style) {
    Game g(seed, false);
    g.enter();
    engine::Runtime& rt = *g.rt;
    // Added after enter(), so contacts are listed from the pinball scene on. Those raised during a
    // frame print above that frame's ball line, which playToEnd() calls for once the frame is
    // done. An event may lack an object, shown as "?".
    rt.bus().addEventListener(
        engine::Physics::kCollisionEvent, engine::makeListener([&](const engine::Event& e) {
            const auto a = e.object("object1"), b = e.object("object2");
            std::printf("  contact %s - %s\n", a ? a->name.c_str() : "?", b ? b->name.c_str() : "?");
        }));
    const auto r = pinballPlayer::playToEnd(rt, style, seed, 10 * 60 * 1000, [&] {
        auto* s = dynamic_cast<game::scene_pinball*>(rt.scenes().currentScene());
        // Frames without a ball print nothing, so the frame numbers can jump between balls.
        if (!s || !s->ball()) return;
        const auto& b = *s->ball();
        const engine::Vec2 v = rt.physics().linearVelocity(b);
        std::printf("%6llu ball %7.1f %7.1f  v %7.0f %7.0f  score %d balls %d  flippers %.0f %.0f\n",
                    static_cast<unsigned long long>(rt.frameCount()), b.x, b.y, v.x, v.y, s->score(),
                    s->ballsLeft(), s->asset("flipper_left")->rotation, s->asset("flipper_right")->rotation);
    });
    std::printf("seed %u: score %d, %s, longest ball %.1f s\n", seed, r.score, r.won ? "won" : "lost",
                r.longestBallMs / 1000);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    int games = 200, every = 10;
    std::uint32_t seed = 1;
    Style style = Style::Flipping;
    pinballPlayer::Lateness late;
    std::string out;
    CLI::App app{"Plays seeded pinball games headless through the scripted players.", "pea-pinball"};
    cli::setup(app);
    // At most one mode; none is told below (so that a word that is no mode is named as such).
    app.require_subcommand(0, 1);
    // The options each mode takes; --seed and --first-seed are one option under two names.
    auto seedOption = [&](CLI::App* mode, const char* what) {
        cli::addNumber<std::uint32_t, std::uint32_t>(*mode, "--seed,--first-seed", seed, what);
    };
    auto styleOption = [&](CLI::App* mode) {
        cli::addChoice<Style>(
            *mode, "--style", style, {{"flipping", Style::Flipping}, {"launch", Style::LaunchOnly}},
            "the player: flipping (default) works the flippers, launch only launches", "STYLE");
    };
    auto dirOption = [&](CLI::App* mode) {
        mode->add_option("DIR", out, "the folder the pictures go to")->required()->type_name("");
    };
    CLI::App* statsMode = app.add_subcommand(
        "stats", "N games for each player (flipping ahead of the ball, reacting 100 to 200 ms\n"
                 "late, mashing the buttons, launching only, and one that sees the table --late ms late):\n"
                 "win rates, scores, the longest ball");
    cli::addNumber(*statsMode, "--games", games, "games per player (default 200)", 1, 1000000);
    seedOption(statsMode, "the first game's seed (default 1); game i plays seed S + i");
    // "MIN-MAX" in ms, 0 to 1000.
    auto readLate = [](const std::string& v) -> std::optional<pinballPlayer::Lateness> {
        double lo = 0, hi = 0;
        char end = 0;
        if (std::sscanf(v.c_str(), "%lf-%lf%c", &lo, &hi, &end) != 2 || lo < 0 || hi < lo || hi > 1000)
            return std::nullopt;
        return pinballPlayer::Lateness{lo, hi};
    };
    cli::addParsed(*statsMode, "--late", late, readLate, "MIN-MAX in ms from 0 to 1000 (150-300)",
                   "how late the late player sees the table, in ms (default 150-300)", "MIN-MAX");
    CLI::App* traceMode =
        app.add_subcommand("trace", "one game as text: the ball every frame, and every contact");
    seedOption(traceMode, "the game's seed (default 1)");
    styleOption(traceMode);
    CLI::App* shotsMode =
        app.add_subcommand("shots", "one flipping game, written mid-game with and without the physics\n"
                                    "outlines, and at its end (the docs' pinball_*.png)");
    dirOption(shotsMode);
    seedOption(shotsMode, "the game's seed (default 1)");
    CLI::App* filmMode =
        app.add_subcommand("film", "a frame every N frames of one game, as contact sheets of 18 frames");
    dirOption(filmMode);
    seedOption(filmMode, "the game's seed (default 1)");
    cli::addNumber(*filmMode, "--every", every, "frames between pictures (default 10)", 1, 1000000);
    styleOption(filmMode);
    for (CLI::App* mode : {statsMode, traceMode, shotsMode, filmMode})
        mode->set_help_flag("-h,--help", "print this help, and exit");
    if (const int exit = cli::parse(app, argc, argv); exit >= 0) return exit;

    if (app.get_subcommands().empty()) {
        std::cerr << "pea-pinball: a mode is needed: stats, trace, shots or film (see --help)\n";
        return 2;
    }
    int status = 2;
    if (statsMode->parsed())
        status = stats(games, seed, late);
    else if (traceMode->parsed())
        status = trace(seed, style);
    else if (shotsMode->parsed())
        status = film(out, seed, every, style, true);
    else if (filmMode->parsed())
        status = film(out, seed, every, style, false);
    SDL_Quit();
    return status;
}

// pea-bot: plays the game headless through touches, turn after turn, and prints what it won.

#include "Bot.hpp"

#include <cli/commandLine.hpp>

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// SDL_GetBasePath can return null, and then the bare name is used, which resolves against the
// working directory. The string belongs to the caller, so it goes back through SDL_free, after the
// path has taken its own copy; SDL_free accepts null as well.
fs::path besideExecutable(const char* name) {
    char* base = SDL_GetBasePath();
    fs::path p = base ? fs::path(base) / name : fs::path(name);
    SDL_free(base);
    return p;
}

} // namespace

int main(int argc, char** argv) {
    bot::Options o;
    // Both stay empty unless their option is given. For dataDir that difference matters until the
    // end of main: it decides whether the folder is wiped before the run and deleted after it.
    std::optional<fs::path> dataDir, resources;
    CLI::App app{
        "Plays Prize Egg Arcade headless through touches only, deciding each one from the display\n"
        "tree (as --dump writes it), and prints per game: played, won, lost, mean game time, prizes\n"
        "and levels gained.",
        "pea-bot"};
    cli::setup(app);
    cli::addNumber(app, "--turns", o.turns,
                   "turns to play (default 30): menu, map, wheel, the game, its popup", 1, 1000000000);
    cli::addNumber<std::uint64_t, std::uint64_t>(app, "--seed", o.seed, "the game's random seed (default 1)");
    cli::addPath(app, "--data-dir", dataDir,
                 "the player record's folder, used as it is (default: a fresh one)", "DIR");
    cli::addPath(app, "--resources", resources,
                 "the game's resources (default: resources/ beside the executable)", "DIR");
    cli::addPath(app, "--record", o.record, "write every touch as an --input file for prize-egg-arcade");
    cli::addPath(app, "--dump", o.dump, "write the display tree at the end (as prize-egg-arcade --dump)");
    cli::addParsed(app, "--ads", o.ads, engine::parseSimulatedAdMode, "on, off, fail-first or fail-all",
                   "the simulated ad networks: on (default), off, fail-first, fail-all");
    long long limitSeconds = 600;
    cli::addNumber(app, "--limit", limitSeconds,
                   "game time after which an unfinished game counts as a hang (600)", 1)
        ->type_name("SECONDS");
    app.add_flag("--verbose", o.verbose, "one line per turn");
    app.add_flag("--memory", o.memory, "print the resident and peak memory at each quarter of the run");
    app.footer("Exit codes: 0 every turn played; 1 a file could not be written; 2 bad command line;\n"
               "3 a game or screen hung; 4 a screen the bot does not know.");
    // A negative result means carry on; zero or more is the exit code to leave with at once,
    // before any folder is touched.
    if (const int exit = cli::parse(app, argc, argv); exit >= 0) return exit;
    // The option takes whole seconds, the bot counts in milliseconds: the default 600 becomes
    // 600000.
    o.gameLimitMs = static_cast<double>(limitSeconds) * 1000;
    o.resources = resources.value_or(besideExecutable("resources"));
    std::error_code ec;
    if (!fs::is_directory(o.resources, ec)) {
        std::cerr << "pea-bot: resources folder not found: " << o.resources.string() << "\n";
        return 2;
    }
    if (dataDir) {
        o.dataDir = *dataDir;
    } else {
        // A fresh player record of its own for every run (so that a replay can start from the
        // same one), removed afterwards.
        o.dataDir = fs::temp_directory_path(ec) / ("pea-bot-" + std::to_string(getpid()));
        fs::remove_all(o.dataDir, ec);
    }
    // A folder that already exists is no error here. The call also resets ec when it succeeds, so
    // the test below judges this step alone and not the removal before it.
    fs::create_directories(o.dataDir, ec);
    if (ec) {
        std::cerr << "pea-bot: cannot create the data folder " << o.dataDir.string() << "\n";
        return 2;
    }

    const auto start = std::chrono::steady_clock::now();
    const bot::Report report = bot::run(o);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    bot::printReport(report, o, std::cout);
    std::cout << "wall time: " << wall << " s\n";
    // The replay line is printed only for a run that ended as Done, since it quotes that run's
    // seed and frame count.
    if (o.record && report.outcome == bot::Report::Outcome::Done)
        std::cout << "replay: prize-egg-arcade --headless --seed " << o.seed << " --input "
                  << o.record->string() << " --frames " << report.frames
                  << " --data-dir EMPTY_DIR --dump FILE\n";
    // A folder named with --data-dir is the user's and stays. A failed removal lands in ec unread,
    // so it doesn't change the exit code.
    if (!dataDir) fs::remove_all(o.dataDir, ec);
    SDL_Quit();
    return report.exitCode();
}

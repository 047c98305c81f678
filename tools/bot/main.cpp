// pea-bot: plays the game headless through touches, turn after turn, and prints what it won.

#include "Bot.hpp"

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

void usage(std::ostream& out) {
    out << "Usage: pea-bot [options]\n"
           "\n"
           "Plays Prize Egg Arcade headless through touches only, deciding each one from the display\n"
           "tree (as --dump writes it), and prints per game: played, won, lost, mean game time, prizes\n"
           "and levels gained. Options:\n"
           "  --turns N          turns to play (default 30): menu, map, wheel, the game, its popup\n"
           "  --seed N           the game's random seed (default 1)\n"
           "  --data-dir DIR     the player record's folder, used as it is (default: a fresh one)\n"
           "  --resources DIR    the game's resources (default: resources/ beside the executable)\n"
           "  --record FILE      write every touch as an --input file for prize-egg-arcade\n"
           "  --dump FILE        write the display tree at the end (as prize-egg-arcade --dump)\n"
           "  --ads MODE         the simulated ad networks: on (default), off, fail-first, fail-all\n"
           "  --limit SECONDS    game time after which an unfinished game counts as a hang (600)\n"
           "  --verbose          one line per turn\n"
           "  --memory           print the resident and peak memory at each quarter of the run\n"
           "\n"
           "Exit codes: 0 every turn played; 1 a file could not be written; 2 bad command line;\n"
           "3 a game or screen hung; 4 a screen the bot does not know.\n";
}

// Parses a whole non-negative decimal. The used count must equal the string's length, so "12x"
// stops after 2 of 3 characters and gives nullopt. std::stoll throws on an empty string, on text
// without digits and on a value too large for long long; the catch turns those into nullopt too.
std::optional<long long> number(const std::string& s) {
    try {
        size_t used = 0;
        const long long n = std::stoll(s, &used);
        if (used == s.size() && n >= 0) return n;
    } catch (...) {
    }
    return std::nullopt;
}

// SDL allocates the base path and the caller has to free it. When SDL cannot tell the folder the
// pointer is null, the name is then taken relative to the working directory, and SDL_free accepts
// the null.
fs::path besideExecutable(const char* name) {
    char* base = SDL_GetBasePath();
    fs::path p = base ? fs::path(base) / name : fs::path(name);
    SDL_free(base);
    return p;
}

} // namespace

int main(int argc, char** argv) {
    bot::Options o;
    std::optional<fs::path> dataDir, resources;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Captures i by reference and advances it, so the loop's own ++i then steps past the
        // value. The next argument is taken whatever it looks like: "--dump --verbose" names a
        // file called "--verbose".
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 < argc) return std::string(argv[++i]);
            std::cerr << "pea-bot: " << a << " needs a value\n";
            return std::nullopt;
        };
        if (a == "--help" || a == "-h") {
            usage(std::cout);
            return 0;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--memory") {
            o.memory = true;
        } else if (a == "--turns" || a == "--seed" || a == "--limit") {
            const auto v = value();
            if (!v) return 2;
            const auto n = number(*v);
            // Zero is a valid seed, while zero turns or a zero limit is refused here. A minus sign
            // was already turned away by number().
            if (!n || (a != "--seed" && *n < 1)) {
                std::cerr << "pea-bot: " << a << " takes a whole number" << (a == "--seed" ? "" : " above 0")
                          << ", not '" << *v << "'\n";
                return 2;
            }
            if (a == "--turns") o.turns = static_cast<int>(*n);
            if (a == "--seed") o.seed = static_cast<std::uint64_t>(*n);
            // The option is in seconds and the bot counts in milliseconds: 600 becomes 600000.
            if (a == "--limit") o.gameLimitMs = static_cast<double>(*n) * 1000;
        } else if (a == "--ads") {
            const auto v = value();
            if (!v) return 2;
            const auto mode = engine::parseSimulatedAdMode(*v);
            if (!mode) {
                std::cerr << "pea-bot: --ads takes on, off, fail-first or fail-all, not '" << *v << "'\n";
                return 2;
            }
            o.ads = *mode;
        } else if (a == "--data-dir" || a == "--resources" || a == "--record" || a == "--dump") {
            const auto v = value();
            if (!v) return 2;
            // An empty argument still counts as a value for value(), so it needs a test of its own
            // before it becomes a path.
            if (v->empty()) {
                std::cerr << "pea-bot: " << a << " needs a non-empty value\n";
                return 2;
            }
            if (a == "--data-dir") dataDir = *v;
            if (a == "--resources") resources = *v;
            if (a == "--record") o.record = *v;
            if (a == "--dump") o.dump = *v;
        } else {
            std::cerr << "pea-bot: unknown option '" << a << "' (see --help)\n";
            return 2;
        }
    }
    // The argument of value_or is worked out even when --resources was given; its result is then
    // dropped.
    o.resources = resources.value_or(besideExecutable("resources"));
    std::error_code ec;
    // With an error code passed in, a missing or unreadable path gives false instead of an
    // exception, and the run ends with the command line code 2.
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
        // Process ids come round again, so a folder left by an earlier run that was cut short may
        // already have this name. Removing a folder that does not exist is no error.
        fs::remove_all(o.dataDir, ec);
    }
    fs::create_directories(o.dataDir, ec);
    // create_directories sets the code afresh, so this looks at its outcome and not at that of the
    // calls before it. A folder that already exists is not an error, which lets --data-dir point
    // at an existing record.
    if (ec) {
        std::cerr << "pea-bot: cannot create the data folder " << o.dataDir.string() << "\n";
        return 2;
    }

    const auto start = std::chrono::steady_clock::now();
    const bot::Report report = bot::run(o);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    bot::printReport(report, o, std::cout);
    std::cout << "wall time: " << wall << " s\n";
    // The replay command needs the recorded touches and the frame count of a run that reached its
    // end, so a hang or an unknown screen prints none.
    if (o.record && report.outcome == bot::Report::Outcome::Done)
        std::cout << "replay: prize-egg-arcade --headless --seed " << o.seed << " --input "
                  << o.record->string() << " --frames " << report.frames
                  << " --data-dir EMPTY_DIR --dump FILE\n";
    // Deletes the folder this run made for itself; one named with --data-dir stays with its owner.
    // A failure here is ignored and leaves the exit code as the report has it.
    if (!dataDir) fs::remove_all(o.dataDir, ec);
    SDL_Quit();
    return report.exitCode();
}

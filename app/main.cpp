// prize-egg-arcade: the game's executable.

#include "engine/Console.hpp"
#include "engine/Runtime.hpp"
#include "main/main.hpp"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Options {
    bool headless = false;
    std::optional<long> frames;
    std::optional<fs::path> dataDir, resources;
    std::optional<unsigned long long> seed;
    bool simulator = false;
};

void usage(std::ostream& out) {
    out << "Usage: prize-egg-arcade [options]\n"
           "  --headless          run without a window\n"
           "  --frames N          run N frames, then exit\n"
           "  --data-dir DIR      where the player record is kept (default: the user's data folder)\n"
           "  --resources DIR     the game's resources (default: resources/ beside the executable)\n"
           "  --seed N            fix the random generator for a reproducible run\n"
           "  --simulator         behave as the desktop simulator (every start with a new record)\n"
           "  --help              this text\n";
}

bool parseNumber(const std::string& s, long long& out) {
    try {
        size_t used = 0;
        out = std::stoll(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}

// Returns nothing (after a message) for a bad command line.
std::optional<Options> parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](const char* flag) -> std::optional<std::string> {
            if (i + 1 >= argc) {
                std::cerr << "prize-egg-arcade: " << flag << " needs a value\n";
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        long long n = 0;
        if (a == "--help" || a == "-h") {
            usage(std::cout);
            std::exit(0);
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--simulator") {
            o.simulator = true;
        } else if (a == "--frames") {
            auto v = value("--frames");
            if (!v) return std::nullopt;
            if (!parseNumber(*v, n) || n < 0) {
                std::cerr << "prize-egg-arcade: --frames takes a whole number of frames, not '" << *v << "'\n";
                return std::nullopt;
            }
            o.frames = static_cast<long>(n);
        } else if (a == "--seed") {
            auto v = value("--seed");
            if (!v) return std::nullopt;
            if (!parseNumber(*v, n) || n < 0) {
                std::cerr << "prize-egg-arcade: --seed takes a whole number, not '" << *v << "'\n";
                return std::nullopt;
            }
            o.seed = static_cast<unsigned long long>(n);
        } else if (a == "--data-dir") {
            auto v = value("--data-dir");
            if (!v) return std::nullopt;
            o.dataDir = *v;
        } else if (a == "--resources") {
            auto v = value("--resources");
            if (!v) return std::nullopt;
            o.resources = *v;
        } else {
            std::cerr << "prize-egg-arcade: unknown option '" << a << "' (see --help)\n";
            return std::nullopt;
        }
    }
    return o;
}

fs::path defaultResources() {
    char* base = SDL_GetBasePath();
    fs::path p = base ? fs::path(base) / "resources" : fs::path("resources");
    SDL_free(base);
    return p;
}

fs::path defaultDataDir() {
    char* pref = SDL_GetPrefPath("PrizeEggArcade", "prize-egg-arcade");
    fs::path p = pref ? fs::path(pref) : fs::current_path() / "prize-egg-arcade-data";
    SDL_free(pref);
    return p;
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<Options> opt = parse(argc, argv);
    if (!opt) return 2;

    engine::RuntimeConfig cfg;
    cfg.platform.resourceDir = opt->resources.value_or(defaultResources());
    cfg.platform.documentsDir = opt->dataDir.value_or(defaultDataDir());
    cfg.platform.isSimulator = opt->simulator;
    if (!fs::is_directory(cfg.platform.resourceDir)) {
        std::cerr << "prize-egg-arcade: resources folder not found: " << cfg.platform.resourceDir << "\n";
        return 2;
    }
    std::error_code ec;
    fs::create_directories(cfg.platform.documentsDir, ec);
    if (ec) engine::console::print("DATA FOLDER CANNOT BE CREATED: " + cfg.platform.documentsDir.string());

    engine::Runtime runtime(std::move(cfg));
    if (opt->seed) runtime.random().fixSeed(*opt->seed);
    game::startup(runtime);
    runtime.applicationStart();

    const long frames = opt->frames.value_or(opt->headless ? 1 : 0);
    if (!opt->headless) {
        std::cerr << "prize-egg-arcade: this build runs headless only; use --headless\n";
        return 2;
    }
    for (long i = 0; i < frames; ++i) runtime.frame();
    return 0;
}

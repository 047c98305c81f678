// prize-egg-arcade: the game's executable. Windowed by default; --headless draws into an
// offscreen 768 x 1136 target instead, for scripts, tests and tools.

#include "adWaterfall/adsense.hpp"
#include "adWaterfall/webAccount.hpp"
#include "config/buildSettings.hpp"
#include "config/config.hpp"
#include "config/runtimeSettings.hpp"
#include "desktopAds.hpp"
#include "engine/Console.hpp"
#include "engine/Files.hpp"
#include "engine/Runtime.hpp"
#include "engine/platform/BrowserAdPage.hpp"
#include "engine/platform/FontLibrary.hpp"
#include "engine/platform/InputMapper.hpp"
#include "engine/platform/InputRecorder.hpp"
#include "engine/platform/InputScript.hpp"
#include "engine/platform/MixerAudio.hpp"
#include "engine/platform/OffscreenTarget.hpp"
#include "engine/platform/PageStorage.hpp"
#include "engine/platform/ParentConsole.hpp"
#include "engine/platform/TreeDump.hpp"
#include "engine/platform/UrlOpener.hpp"
#include "engine/platform/Window.hpp"
#include "engine/platform/WindowPlacement.hpp"
#include "main/startup.hpp"

#include <cli/commandLine.hpp>

#include <SDL.h>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
namespace platform = engine::platform;

namespace {

using game::config::kContentHeight;
using game::config::kContentWidth;

struct Options {
    bool headless = false;
    std::optional<long> frames;
    std::optional<fs::path> input, screenshot, dump, record;
    std::optional<fs::path> dataDir, resources;
    std::optional<unsigned long long> seed;
    bool simulator = false;
    bool traceInput = false;
    bool physicsDebug = false;
    bool quiet = false;
    int windowWidth = 0, windowHeight = 0;
    platform::DrawPath drawPath = platform::DrawPath::Auto;
    bool stretch = false;
    bool reportFirstFrame = false;
    engine::SimulatedAdMode ads = engine::SimulatedAdMode::On;
    bool adsGiven = false;
    bool webAds = false; // the browser's Ad Placement API (--ads web)
    std::optional<std::string> adClient, adBanner;
};

// The name the desktop knows the game by: the desktop entry, the icons and the window's class.
constexpr const char* kAppId = "prize-egg-arcade";
// The window's saved place, beside the player record.
constexpr const char* kWindowFile = "window.json";

// Where the resources may be when --resources is not given, in the order they are tried:
// beside the executable (the build tree, a copied folder), then an installed tree's share
// folder (the executable in PREFIX/bin or PREFIX/games).
std::vector<fs::path> resourceCandidates() {
    // SDL hands over a string that the caller must release, or null when it cannot tell where the
    // executable is; the current folder then takes its place.
    char* base = SDL_GetBasePath();
    std::error_code ec;
    // The error_code form keeps an unreadable current folder from throwing; the path is then empty
    // and the candidates become relative.
    const fs::path dir = base ? engine::files::pathFromUtf8(base) : fs::current_path(ec);
    SDL_free(base);
    // lexically_normal folds the ".." in the text alone, without touching the disk. For an
    // executable in /usr/games the three are /usr/games/resources, /usr/share/prize-egg-arcade and
    // /usr/share/games/prize-egg-arcade.
    return {dir / "resources", (dir / ".." / "share" / kAppId).lexically_normal(),
            (dir / ".." / "share" / "games" / kAppId).lexically_normal()};
}

// A resources folder holds the layout files.
bool looksLikeResources(const fs::path& dir) {
    std::error_code ec;
    // With the error code a folder that is absent or cannot be read gives false instead of an
    // exception, so the search goes on to the next candidate.
    return fs::is_directory(dir / "assetData", ec);
}

// The first candidate that holds resources, or the first candidate when none does.
fs::path defaultResources() {
    const std::vector<fs::path> candidates = resourceCandidates();
    for (const fs::path& c : candidates)
        if (looksLikeResources(c)) return c;
    return candidates.front();
}

// Where the player record is kept by default, as the help names it (SDL's preferences folder;
// asking SDL for it would make the folder, and --help makes nothing).
#if defined(_WIN32)
constexpr const char* kDataDirHelp = "%APPDATA%\\PrizeEggArcade\\prize-egg-arcade\\";
#else
constexpr const char* kDataDirHelp = "~/.local/share/PrizeEggArcade/prize-egg-arcade/";
#endif

// The help's last part: the keys, where the resources are looked for, the exit codes.
std::string helpFooter() {
    std::string out =
        "Keys (a game controller's buttons in brackets) press the buttons on the screen:\n"
        "  Escape (Back)       the pause popup; closes a popup as a tap beside it would; back\n"
        "                      from screens with a home or map button\n"
        "  Return              the menu's Play\n"
        "  Space (A)           the claw's grab, coin roll's roll, the wheel's spin, plinko's drop\n"
        "  Left, Right         the claw and plinko's coin (the stick and the pad too); in pinball\n"
        "                      the flippers\n"
        "  Left Shift, Z       pinball's left flipper (left shoulder)\n"
        "  Right Shift, /      pinball's right flipper (right shoulder)\n"
        "  F11                 full screen\n"
        "\n"
        "Resources, when --resources is not given: the first of these that holds them\n";
    const std::vector<fs::path> candidates = resourceCandidates();
    const fs::path chosen = defaultResources();
    for (const fs::path& c : candidates)
        out += "  " + engine::files::utf8(c) + (c == chosen && looksLikeResources(c) ? "   (in use)" : "") +
               "\n";
    out += std::string("The player record is kept in ") + kDataDirHelp + " unless --data-dir is given;\n" +
           "the window's size, place and full screen in " + kWindowFile + " beside it.\n" +
           "\n"
           "Exit codes: 0 done; 1 the window, a screenshot, a dump or a record failed; 2 bad command\n"
           "line, unreadable input file, or no display without --headless.\n";
    return out;
}

// Accepts a decimal number that fills the whole string. A minus sign gets through, so callers
// check the range themselves. out may be written even when the result is false, as with "12x",
// which stores 12 and then fails.
bool parseNumber(const std::string& s, long long& out) {
    try {
        size_t used = 0;
        out = std::stoll(s, &used);
        // stoll stops at the first character that is no digit and reports how far it got: "12x"
        // gives 2 against a length of 3 and is refused.
        return used == s.size();
    } catch (...) {
        // stoll throws both for text without a number and for one too large for a long long;
        // either is simply not a number here.
        return false;
    }
}

// Splits at the first x: "480x710" gives 480 and 710, while "1x2x3" fails because "2x3" is not a
// number. w and h are written only on success, so a refused size leaves the options as they were.
bool parseSize(const std::string& s, int& w, int& h) {
    const auto x = s.find('x');
    long long a = 0, b = 0;
    if (x == std::string::npos || !parseNumber(s.substr(0, x), a) || !parseNumber(s.substr(x + 1), b))
        return false;
    // The upper bound also keeps the casts below within an int.
    if (a < 1 || b < 1 || a > 16384 || b > 16384) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

// The command line, one entry per option. Returns -1 to play, or the exit code (after the help,
// the version, or the one line that says what was wrong).
int parse(int argc, char** argv, Options& o) {
    CLI::App app{"Runs the game in a window (F11: full screen), the portrait picture kept in its\n"
                 "proportions, the scene's backdrop filling the rest.",
                 kAppId};
    cli::setup(app);
    app.add_flag("--headless", o.headless,
                 "run without a window, drawing into an offscreen 768 x 1136 target");
    cli::addNumber(app, "--frames", o.frames,
                   "run N frames (30 per second of game time), then exit;\n"
                   "headless default: 1, or until the --input script has played out");
    cli::addPath(app, "--input", o.input,
                 "play the timed touches, taps and drags in FILE (design units);\n"
                 "one per line: TIME_MS tap X Y | down X Y | move X Y | up X Y |\n"
                 "cancel X Y | drag X1 Y1 X2 Y2 DURATION_MS   (# starts a comment)");
    cli::addPath(app, "--screenshot", o.screenshot, "write the last frame as a 768 x 1136 PNG at exit");
    cli::addPath(app, "--dump", o.dump, "write the current scene's display tree as JSON at exit");
    cli::addPath(app, "--record", o.record,
                 "write every touch the game receives as an --input file, to\n"
                 "replay the run with --seed (one is chosen and written if none)");
    cli::addPath(app, "--data-dir", o.dataDir,
                 std::string("where the player record is kept\n(default: ") + kDataDirHelp + ")", "DIR");
    cli::addPath(app, "--resources", o.resources,
                 "the game's resources (default: resources/ beside the\nexecutable, see below)", "DIR");
    cli::addNumber<std::optional<unsigned long long>, unsigned long long>(
        app, "--seed", o.seed, "fix the random generator for a reproducible run");
    app.add_flag("--simulator", o.simulator,
                 "behave as the desktop simulator (every start with a new record)");
    app.add_option_function<std::string>(
           "--window-size",
           [&o](const std::string& v) {
               if (!parseSize(v, o.windowWidth, o.windowHeight))
                   throw CLI::ValidationError("--window-size",
                                              "takes WIDTHxHEIGHT (e.g. 480x710), not '" + v + "'");
           },
           "the window's size in points (default: from the desktop)")
        ->type_name("WxH");
    cli::addChoice<platform::DrawPath>(app, "--draw", o.drawPath,
                                       {{"auto", platform::DrawPath::Auto},
                                        {"gpu", platform::DrawPath::Gpu},
                                        {"software", platform::DrawPath::Software}},
                                       "how the window draws: auto (default: the GPU, or the engine's\n"
                                       "software path when there is no GPU or OpenGL is a software\n"
                                       "rasterizer such as llvmpipe), gpu, software")
        ->type_name("PATH");
    app.add_flag("--stretch", o.stretch,
                 "fill the whole window, stretching the picture on each axis,\n"
                 "instead of keeping its proportions");
    app.add_flag(
        "--report-first-frame", o.reportFirstFrame,
        "print FIRST FRAME SHOWN the moment the window first shows a\nframe (for start-up measurements)");
    app.add_flag("--trace-input", o.traceInput, "print every touch as it reaches the game (INPUT phase x y)");
#if defined(__EMSCRIPTEN__)
    cli::addParsed(
        app, "--ads", o.ads,
        [&o](const std::string& v) -> std::optional<engine::SimulatedAdMode> {
            o.adsGiven = true;
            o.webAds = v == "web";
            return o.webAds ? std::optional(o.ads) : engine::parseSimulatedAdMode(v);
        },
        "on, off, fail-first, fail-all or web",
        "the simulated ad networks: on (default), off, fail-first (the\n"
        "first network's loads fail), fail-all; or web, the web's Ad\n"
        "Placement API (the default when the build has an AdSense\npublisher id)");
    const auto addId = [&app](const char* name, std::optional<std::string>& slot, const char* what) {
        app.add_option_function<std::string>(
               name, [&slot](const std::string& v) { slot = v; }, what)
            ->type_name("ID");
    };
    addId("--ad-client", o.adClient,
          "with --ads web and no publisher id in the build: the AdSense\npublisher id to test with "
          "(ca-pub-...)");
    addId("--ad-banner", o.adBanner, "likewise, the banner's display ad unit (its data-ad-slot)");
#else
    cli::addParsed(
        app, "--ads", o.ads,
        [&o](const std::string& v) {
            o.adsGiven = true;
            return engine::parseSimulatedAdMode(v);
        },
        "on, off, fail-first or fail-all",
        "the simulated ad networks: on (default), off, fail-first (the\n"
        "first network's loads fail), fail-all");
#endif
    app.add_flag("--physics-debug", o.physicsDebug,
                 "outline every physics body over the scene (sensors in magenta)");
    app.add_flag("--quiet", o.quiet, "print no game messages (errors still go to standard error)");
    app.footer(helpFooter);
    return cli::parse(app, argc, argv);
}

#if defined(__EMSCRIPTEN__)
// The page's hook: the running game's scene as JSON (the --dump format), for the page and
// its tests to read.
engine::Runtime* pageRuntime = nullptr;
platform::Window* pageWindow = nullptr;
// The page's audio, opened once the first frame is on the screen.
platform::MixerAudio* pageAudio = nullptr;
#endif

fs::path defaultDataDir() {
    // SDL creates the user's folder for the game if need be and returns its path, which must be
    // released, or null if it cannot; the record then goes into a folder under the current one.
    char* pref = SDL_GetPrefPath("PrizeEggArcade", "prize-egg-arcade");
    std::error_code ec;
    fs::path p = pref ? engine::files::pathFromUtf8(pref) : fs::current_path(ec) / "prize-egg-arcade-data";
    SDL_free(pref);
    return p;
}

// One line per touch, with coordinates rounded to a tenth. snprintf cuts a text longer than the
// buffer instead of writing past it.
std::string traceLine(engine::Phase p, double x, double y) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "INPUT %s %.1f %.1f", engine::phaseName(p), x, y);
    return buf;
}

// Frames a headless run needs for the script to play out: up to the frame that delivers the
// last action, and one more so that its effects are drawn.
long framesForScript(const platform::InputScript& s, double frameMs) {
    // An empty script still gets one frame, the same as a headless run without a script.
    if (s.empty()) return 1;
    // With frames of 33.33 ms counted from 0, a last action at 50 ms gives ceil(1.5) + 2 = 4: it
    // is delivered by the third frame, at 66.67 ms, and drawn with the fourth. The small
    // subtraction keeps a time on a frame boundary there: 100 ms may divide to a hair over 3,
    // which would round up to 4 and add a frame.
    return static_cast<long>(std::ceil(s.endMs() / frameMs - 1e-6)) + 2;
}

} // namespace

#if defined(__EMSCRIPTEN__)
// The current scene as the --dump JSON; valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* peaSceneDump() {
    static std::string text;
    text = pageRuntime ? platform::dumpScene(*pageRuntime).dump() : "null";
    return text.c_str();
}

// Whether the game stands still under a cover (an interstitial, a popup that holds it), for the
// page and its tests.
extern "C" EMSCRIPTEN_KEEPALIVE int peaSuspended() {
    return pageRuntime && pageRuntime->suspended() ? 1 : 0;
}

// The page's covers (a hidden page, an ad break): the game and its sound hold by the reason
// given while on is set, as under any other cover.
extern "C" EMSCRIPTEN_KEEPALIVE void peaHold(const char* reason, int on) {
    if (!pageRuntime || !reason || !*reason) return;
    if (on)
        pageRuntime->suspend(reason);
    else
        pageRuntime->resume(reason);
}

// The page's safe area (a phone's notch and rounded corners), in CSS pixels.
extern "C" EMSCRIPTEN_KEEPALIVE void peaSetInsets(double left, double top, double right, double bottom) {
    if (pageWindow) pageWindow->setInsets({left, top, right, bottom});
}

// Where the design space is on the canvas, in CSS pixels, as JSON: [x, y, width, height] (all 0
// before the window opens). Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* peaView() {
    static char text[128];
    platform::ViewInWindow v{0, 0, 0, 0, 0, 0};
    if (pageWindow) {
        pageWindow->sync();
        v = pageWindow->view();
    }
    std::snprintf(text, sizeof text, "[%.3f,%.3f,%.3f,%.3f]", v.x, v.y, v.w, v.h);
    return text;
}
#endif

int main(int argc, char** argv) {
    platform::attachParentConsole();
    Options options;
    if (const int exit = parse(argc, argv, options); exit >= 0) return exit;
    const Options* opt = &options;
    if (opt->quiet) engine::console::setEchoed(false);

    std::optional<platform::InputScript> script;
    if (opt->input) {
        std::string error;
        script = platform::InputScript::load(*opt->input, error, 1000.0 / game::config::kFps);
        if (!script) {
            std::cerr << "prize-egg-arcade: --input " << engine::files::utf8(*opt->input) << ": " << error
                      << "\n";
            return 2;
        }
    }

    engine::RuntimeConfig cfg = game::config::runtimeConfig();
    cfg.platform.resourceDir = opt->resources.value_or(defaultResources());
    cfg.platform.documentsDir = opt->dataDir.value_or(defaultDataDir());
    cfg.platform.isSimulator = opt->simulator;
    // A link loop or a name too long is a folder that cannot be found, too, not an exception.
    std::error_code ec;
    if (!fs::is_directory(cfg.platform.resourceDir, ec)) {
        std::cerr << "prize-egg-arcade: resources folder not found: "
                  << engine::files::utf8(cfg.platform.resourceDir);
        if (ec) std::cerr << " (" << ec.message() << ")";
        if (!opt->resources) std::cerr << " (nor in an installed share folder; see --help)";
        std::cerr << "\n";
        return 2;
    }
    fs::create_directories(cfg.platform.documentsDir, ec);
    if (ec)
        engine::console::error("DATA FOLDER CANNOT BE CREATED: " +
                               engine::files::utf8(cfg.platform.documentsDir));
    const fs::path resources = cfg.platform.resourceDir;
    [[maybe_unused]] const fs::path windowFile = cfg.platform.documentsDir / kWindowFile;
    // Headless runs keep the recording backend: silent, and timed by the game clock alone.
    if (!opt->headless) {
#if defined(__EMSCRIPTEN__)
        // Opened once the first frame is shown (below): the device and the first sounds'
        // decoding do not hold it back.
        auto audio = std::make_unique<platform::MixerAudio>(resources, true);
        audio->lateFiles = true; // the games' sounds come in a package behind the menu
        pageAudio = audio.get();
#else
        auto audio = std::make_unique<platform::MixerAudio>(resources);
#endif
        cfg.audio = std::move(audio);
    }

    // Fonts first: the display list measures texts with them from the first text on.
    auto fonts = std::make_shared<platform::FontLibrary>(resources);
    fonts->install();

    int status = 0;
    {
        engine::Runtime runtime(std::move(cfg));
        // A recorded run replays only with its seed, so one is chosen when none was given.
        std::optional<unsigned long long> seed = opt->seed;
        if (opt->record && !seed)
            seed = static_cast<unsigned long long>(std::chrono::duration_cast<std::chrono::seconds>(
                                                       std::chrono::system_clock::now().time_since_epoch())
                                                       .count());
        if (seed) runtime.random().fixSeed(*seed);
        std::unique_ptr<platform::InputRecorder> recorder;
        if (opt->record) {
            recorder = std::make_unique<platform::InputRecorder>(
                runtime, *opt->record,
                "touches received by prize-egg-arcade --seed " + std::to_string(*seed) +
                    "\nreplay: prize-egg-arcade --headless --seed " + std::to_string(*seed) +
                    " --input FILE --frames N (N from the last line), from the same player record");
            if (!recorder->ok()) {
                std::cerr << "prize-egg-arcade: --record " << engine::files::utf8(*opt->record)
                          << ": cannot write the file\n";
                return 1;
            }
        }

        std::unique_ptr<platform::OffscreenTarget> offscreen;
        std::unique_ptr<platform::Window> window;
        if (opt->headless) {
            offscreen = std::make_unique<platform::OffscreenTarget>(
                resources, fonts, static_cast<int>(kContentWidth), static_cast<int>(kContentHeight));
            if (!offscreen->valid()) return 1;
            runtime.setRenderer(&offscreen->renderer());
            if (opt->physicsDebug) offscreen->renderer().physicsOverlay = &runtime.physics();
        } else {
            platform::WindowOptions wo;
            wo.width = opt->windowWidth;
            wo.height = opt->windowHeight;
            wo.title = game::config::kTitle;
            wo.contentWidth = kContentWidth;
            wo.contentHeight = kContentHeight;
            wo.drawPath = opt->drawPath;
            // One scale for both axes on every screen (the page's canvas covers the whole
            // screen), the scene's backdrop filling the rest; --stretch fills it on each axis.
            wo.keepAspect = !opt->stretch;
            wo.barColor = {game::config::kBarColor[0], game::config::kBarColor[1], game::config::kBarColor[2],
                           1};
            wo.icon = resources / "assets/images/icon.png";
            wo.windowClass = kAppId;
            // The size asked for on the command line wins over the saved one.
#if !defined(__EMSCRIPTEN__)
            if (!opt->windowWidth) wo.placement = platform::loadWindowPlacement(windowFile);
#endif
            platform::WindowError why = platform::WindowError::None;
            window = platform::Window::open(wo, resources, fonts, &why);
            if (why == platform::WindowError::NoDisplay) {
                std::cerr
                    << "prize-egg-arcade: no display, the window would be invisible; run with --headless "
                       "to play without one\n";
                return 2;
            }
            if (!window) {
                std::cerr << "prize-egg-arcade: no window could be opened (try --headless)\n";
                return 1;
            }
            runtime.setRenderer(&window->renderer());
            if (opt->physicsDebug) window->renderer().physicsOverlay = &runtime.physics();
            runtime.platform().setUrlOpener(&platform::openUrlWithSystem);
        }

#if defined(__EMSCRIPTEN__)
        // The page keeps the data folder in the browser's storage and writes it back on a save.
        if (!opt->headless) {
            platform::installPageStorage(runtime);
            // The page fetches the games' resources behind the menu and says when they are in.
            runtime.platform().setSceneResourcesCheck([](const std::string& scene) {
                return EM_ASM_INT(
                           {
                               return !Module.peaSceneReady || Module.peaSceneReady(UTF8ToString($0)) ? 1 : 0;
                           },
                           scene.c_str()) != 0;
            });
        }
#endif
        game::StartupOptions startOptions;
        const bool webAds =
            !opt->headless &&
            (opt->webAds ||
             (!opt->adsGiven && game::webAccount::buildHasAccount(game::build::kAdSensePublisherId)));
        if (webAds) {
            // The browser's own ads: AdSense through the page, the only network of the waterfall.
            const auto account =
                game::webAccount::choose(game::build::kAdSensePublisherId, game::build::kAdSenseBannerSlot,
                                         opt->adClient, opt->adBanner);
            engine::WebAdOptions wo;
            wo.test = account.test;
            wo.bannerHeight = game::adPromo::kBannerHeight;
            runtime.ads().clear();
            runtime.ads().install(game::adsense::kNetwork, platform::makeBrowserAdNetwork(runtime, wo));
            startOptions.waterfallOrder = game::webAccount::order(account);
        } else {
            desktopAds::install(runtime, opt->ads);
        }
        game::startup(runtime, startOptions);
        runtime.applicationStart();

        // Every touch, from the mouse, a script or keys, as it is queued.
        if (opt->traceInput)
            runtime.input().onQueued = [](engine::Phase p, double x, double y) {
                engine::console::print(traceLine(p, x, y));
            };
        auto queue = [&](double nowMs) {
            if (script) script->queueDue(runtime.input(), nowMs);
        };

        if (opt->headless) {
            const long frames =
                opt->frames.value_or(script ? framesForScript(*script, runtime.frameMs()) : 1);
            for (long i = 0; i < frames; ++i) {
                queue(runtime.now());
                runtime.frame();
            }
        } else {
            platform::InputMapper mapper(runtime.input(), kContentWidth, kContentHeight);
            platform::LoopOptions lo;
            lo.frames = opt->frames.value_or(0);
            lo.beforeFrame = queue;
            // Scripted touches come due on the game clock, which stands still while resting.
            lo.mayRest = !script;
            if (opt->reportFirstFrame)
                lo.afterDraw = [reported = false](double) mutable {
                    if (reported) return;
                    reported = true;
                    std::fputs("FIRST FRAME SHOWN\n", stdout);
                    std::fflush(stdout);
                };
#if defined(__EMSCRIPTEN__)
            // The page owns the loop: each animation frame runs one step. Nothing below runs;
            // everything above stays alive, since main never returns.
            pageRuntime = &runtime;
            pageWindow = window.get();
            lo.afterDraw = [shown = false, waiting = false, &runtime](double) mutable {
                if (!shown) {
                    shown = true;
                    EM_ASM(if (Module.peaStarted) Module.peaStarted(););
                    // In a task of its own, after the browser has put the frame on the screen.
                    if (pageAudio)
                        emscripten_async_call(
                            [](void*) {
                                if (pageAudio) pageAudio->openOutput();
                            },
                            nullptr, 0);
                }
                // The page shows its loading bar over the game while a scene waits for its package.
                if (runtime.scenes().waitingForResources() != waiting) {
                    waiting = !waiting;
                    EM_ASM(
                        {
                            if (Module.peaWaiting) Module.peaWaiting($0);
                        },
                        waiting);
                }
            };
            platform::WindowLoop loop(runtime, *window, mapper, lo);
            platform::runInPage(loop);
#else
            platform::runWindowed(runtime, *window, mapper, lo);
            if (!platform::saveWindowPlacement(windowFile, window->placement()))
                engine::console::error("WINDOW SETTINGS NOT SAVED: " + engine::files::utf8(windowFile));
            // Gone from the screen at once; what follows (the screenshot, the dump, closing
            // the audio device) happens behind it.
            SDL_HideWindow(window->sdl());
#endif
        }

        if (opt->screenshot) {
            bool ok = false;
            if (offscreen) {
                // Headless runs draw only the frame they write.
                runtime.draw();
                ok = offscreen->savePng(*opt->screenshot);
            } else {
                // The window draws at its own size: draw the last frame again at design resolution.
                platform::OffscreenTarget shot(resources, fonts, static_cast<int>(kContentWidth),
                                               static_cast<int>(kContentHeight));
                if (shot.valid()) {
                    if (opt->physicsDebug) shot.renderer().physicsOverlay = &runtime.physics();
                    shot.renderer().render(*runtime.stage());
                    ok = shot.savePng(*opt->screenshot);
                }
            }
            if (!ok) status = 1;
        }
        if (opt->dump && !platform::writeSceneDump(runtime, *opt->dump)) status = 1;
        if (recorder && !recorder->close()) {
            std::cerr << "prize-egg-arcade: --record " << engine::files::utf8(*opt->record)
                      << ": the file could not be written\n";
            status = 1;
        }
        runtime.setRenderer(nullptr);
    }
    SDL_Quit();
    return status;
}

// Frame cost (update only; update and software rendering; an unchanged screen; in a window)
// for a scene of 200 images and 50 texts, the software paths against SDL's, and the time
// from process start to the first frame. Each is printed next to its floor from the same run:
// one clear and present of a 768 x 1136 software target; a window of the same size presenting
// one full-window texture; a bare SDL2 process.

#include "config/runtimeSettings.hpp"
#include "engine/Runtime.hpp"
#include "engine/platform/FontLibrary.hpp"
#include "engine/platform/OffscreenTarget.hpp"
#include "engine/platform/SoftwareBlit.hpp"
#include "engine/platform/Window.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Times the game's frames, the engine's blits and process starts, and prints them as multiples of
// cheaper floors measured in the same process. Scene250 builds the display tree that most frame
// benchmarks step and draw, from images that benchDir() writes to disk on its first call.
// Benchmarks of whole programs spawn children through spawnAndWait, or through spawnReading when
// the child's output carries the figures. Timings then take one of two paths: the library hands
// its runs to RatioReporter::ReportRuns, while BM_Windowed_Runs files its samples in the shared
// windowed() store. RatioReporter::Finalize joins both by benchmark or figure name, so a renamed
// benchmark must be renamed in the report too.
extern char** environ;

namespace fs = std::filesystem;
using namespace engine;

namespace {

constexpr int kWidth = static_cast<int>(game::config::kContentWidth);
constexpr int kHeight = static_cast<int>(game::config::kContentHeight);

// The window's default size (as Window::open chooses it): 90% of the desktop's usable height,
// at the design space's proportions.
std::pair<int, int> defaultWindowSize() {
    // These numbers stand in when SDL fills in neither set of bounds. A usable height of 800 gives
    // h = 720 and a width of 720 * 768 / 1136 = 486.8, rounded to 487; very low desktops stop at a
    // height of 240.
    SDL_Rect usable{0, 0, 1280, 800};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    const int h = std::max(240, static_cast<int>(usable.h * 0.9));
    return {static_cast<int>(std::lround(h * static_cast<double>(kWidth) / kHeight)), h};
}

// Returns the folder that serves the scenes as both resource folder and home of the data folder.
// The static's initializer runs once per process, so the images are written on the first call and
// later calls only return the path. Nothing here empties the folder, so what a run leaves under
// data is still there for the next one.
const fs::path& benchDir() {
    static const fs::path dir = [] {
        auto d = fs::temp_directory_path() / "pea-bench";
        fs::create_directories(d / "images");
        fs::create_directories(d / "data");
        // Ten 96 x 96 images with soft edges, so blending does real work.
        for (int i = 0; i < 10; ++i) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 96, 96, 32, SDL_PIXELFORMAT_RGBA32);
            for (int y = 0; y < 96; ++y)
                for (int x = 0; x < 96; ++x) {
                    // Squared distance from the centre picks the alpha: inside radius 40 opaque,
                    // from there to 48 half transparent, beyond that clear. The pixel at (48, 4)
                    // has r2 = 44 * 44 = 1936 and gets 128; the corner (0, 0) has 4608 and gets 0.
                    const int dx = x - 48, dy = y - 48, r2 = dx * dx + dy * dy;
                    const Uint8 a = r2 < 40 * 40 ? 255 : r2 < 48 * 48 ? 128 : 0;
                    // The pitch is in bytes and a pixel here has four, so pitch / 4 is the row
                    // step in pixels; it may exceed the width, which is why the width is not used.
                    // For i up to 9 the colour terms run from 0 to 225 and from 255 down to 75, so
                    // the casts lose nothing.
                    static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = SDL_MapRGBA(
                        s->format, static_cast<Uint8>(25 * i), static_cast<Uint8>(255 - 20 * i), 200, a);
                }
            IMG_SavePNG(s, (d / "images" / ("ball" + std::to_string(i) + ".png")).c_str());
            SDL_FreeSurface(s);
        }
        // An opaque full-screen background, as most screens have.
        SDL_Surface* bg = SDL_CreateRGBSurfaceWithFormat(0, 768, 1136, 32, SDL_PIXELFORMAT_RGBA32);
        // The divisors keep both gradients within a byte: 767 / 3 is 255 and 1135 / 5 is 227.
        for (int y = 0; y < 1136; ++y)
            for (int x = 0; x < 768; ++x)
                static_cast<Uint32*>(bg->pixels)[y * (bg->pitch / 4) + x] =
                    SDL_MapRGBA(bg->format, static_cast<Uint8>(x / 3), static_cast<Uint8>(y / 5), 90, 255);
        IMG_SavePNG(bg, (d / "images" / "background.png").c_str());
        SDL_FreeSurface(bg);
        return d;
    }();
    return dir;
}

// 200 images in 10 scaled groups and 50 texts, two of them counters that change every frame
// as the games' scores do. A typical screen: every image moves each frame, one in ten also
// turns (wheels, eggs), one in ten is tinted and translucent, the rest are plain and upright.
// The worst case turns, tints and fades every image and turns every group.
struct Scene250 {
    // Builds the whole tree up front: background first so that it lies under the rest, then
    // groups, images and texts. The runtime must exist before the display is used, and the fonts
    // are installed before the first text is made because texts are measured with them. With
    // moving false no frame hook is added, so nothing in the tree changes after construction.
    explicit Scene250(bool allTurning, bool background = false, bool moving = true) {
        RuntimeConfig cfg = game::config::runtimeConfig();
        cfg.platform.resourceDir = benchDir();
        cfg.platform.documentsDir = benchDir() / "data";
        rt = std::make_unique<Runtime>(std::move(cfg));
        fonts = std::make_shared<platform::FontLibrary>(benchDir());
        fonts->install();
        Display& d = rt->display();
        if (background) d.newImage(rt->stage(), "images/background.png")->setPosition(384, 568);
        for (int g = 0; g < 10; ++g) {
            auto group = d.newGroup(rt->stage());
            group->setPosition(100 + 60 * g, 150 + 80 * g);
            group->setScale(0.8 + 0.04 * g, 0.8 + 0.04 * g);
            if (allTurning) group->rotation = 3 * g;
            groups.push_back(group);
            for (int i = 0; i < 20; ++i) {
                auto img = d.newImage(group, "images/ball" + std::to_string((g + i) % 10) + ".png");
                // Lays the 20 images of a group out in 5 columns and 4 rows, 30 units apart and
                // centred on the group's origin. Image 7 is in column 2, row 1, and so lands at
                // (0, -15). Neighbours overlap, since the images are 96 wide.
                img->setPosition(30.0 * (i % 5) - 60, 30.0 * (i / 5) - 45);
                // In the typical scene this picks images 5 and 15 of each group, with alpha 0.7
                // and 0.9. The frame hook turns those at 0 and 10, so no image is both turned and
                // tinted there.
                if (allTurning || i % 10 == 5) {
                    img->alpha = 0.6 + 0.02 * i;
                    img->setFillColor(1, 0.9, 0.8);
                }
                images.push_back(img);
            }
        }
        for (int t = 0; t < 50; ++t) {
            // Five columns and ten rows of texts, with sizes cycling through 20, 26, 32 and 38.
            // The last one, t = 49, sits at (580, 985), still inside the 768 x 1136 screen.
            auto text = d.newText(rt->stage(), "Prize " + std::to_string(t), 60 + 130 * (t % 5),
                                  40 + 105 * (t / 5), "", 20 + t % 4 * 6);
            text->setFillColor(1, 1, t % 2 ? 1 : 0);
            texts.push_back(text);
        }
        if (!moving) return;
        // The hook captures this, which holds because the scene owns the runtime that keeps the
        // hook, and its unique_ptr member and declared destructor leave it neither copyable nor
        // movable.
        rt->addFrameHook([this, allTurning](double) {
            for (size_t i = 0; i < images.size(); ++i) {
                // The index runs over the images of every group in turn. As each group has 20, i %
                // 10 == 0 again means its images 0 and 10.
                if (allTurning || i % 10 == 0) images[i]->rotation += 2;
                // Thirty frames to the right and thirty back: 15 units each way, then the start
                // again. However many iterations the library chooses, the images stay in place on
                // average and the load per frame does not drift.
                images[i]->x += (tick % 60 < 30) ? 0.5 : -0.5;
            }
            if (allTurning)
                for (auto& g : groups)
                    g->rotation += 0.5;
            ++tick;
            // Both strings differ from the frame before, so these two texts cannot be served from
            // an earlier frame's text. After the first frame they read 1 and 7.
            texts[0]->text = std::to_string(tick);
            texts[1]->text = std::to_string(tick * 7);
        });
    }
    ~Scene250() {
        // The renderer belongs to the caller, so it is detached before the runtime goes. Resetting
        // the runtime here, rather than leaving it to member order, ends it while the fonts and
        // the references its hook uses are still alive; by declaration order it would be destroyed
        // last.
        rt->setRenderer(nullptr);
        rt.reset();
    }
    std::unique_ptr<Runtime> rt;
    std::shared_ptr<platform::FontLibrary> fonts;
    std::vector<GroupRef> groups;
    std::vector<ImageRef> images;
    std::vector<TextRef> texts;
    long tick = 0;
};

// The denominator for most lines of the report. The target gets no font library because it draws
// no text.
void BM_Floor_ClearAndPresent(benchmark::State& state) {
    platform::OffscreenTarget target(benchDir(), nullptr, kWidth, kHeight);
    SDL_Renderer* r = target.renderer().sdl();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
    }
}
BENCHMARK(BM_Floor_ClearAndPresent)->Unit(benchmark::kMicrosecond);

// No renderer is attached and draw() is not called, so this is the cost of the hook and the
// runtime's own step alone.
void BM_Frame_UpdateOnly(benchmark::State& state) {
    Scene250 scene(false);
    for (auto _ : state)
        scene.rt->frame();
}
BENCHMARK(BM_Frame_UpdateOnly)->Unit(benchmark::kMicrosecond);

// The shared body of the rendering benchmarks. One frame is stepped and drawn before timing
// begins, and every timed iteration is a full step plus a draw, so the update cost is part of the
// figure.
void frameWithRendering(benchmark::State& state, bool allTurning, bool background = false) {
    Scene250 scene(allTurning, background);
    platform::OffscreenTarget target(benchDir(), scene.fonts, kWidth, kHeight);
    scene.rt->setRenderer(&target.renderer());
    scene.rt->frame();
    scene.rt->draw(); // textures load on the first drawing
    for (auto _ : state) {
        scene.rt->frame();
        scene.rt->draw();
    }
}
void BM_Frame_UpdateAndRender(benchmark::State& state) {
    frameWithRendering(state, false);
}
BENCHMARK(BM_Frame_UpdateAndRender)->Unit(benchmark::kMicrosecond);
void BM_Frame_UpdateAndRender_AllTurning(benchmark::State& state) {
    frameWithRendering(state, true);
}
BENCHMARK(BM_Frame_UpdateAndRender_AllTurning)->Unit(benchmark::kMicrosecond);
// The typical scene over an opaque full-screen background image.
void BM_Frame_UpdateAndRender_OverBackground(benchmark::State& state) {
    frameWithRendering(state, false, true);
}
BENCHMARK(BM_Frame_UpdateAndRender_OverBackground)->Unit(benchmark::kMicrosecond);

// A screen where nothing moves: the render finds the tree unchanged and draws nothing.
void BM_Frame_Unchanged(benchmark::State& state) {
    // The background is on and moving is off, so there is no hook to touch the tree. The frame
    // drawn before the loop is what makes the later ones unchanged; without it the first iteration
    // would carry a full drawing.
    Scene250 scene(false, true, false);
    platform::OffscreenTarget target(benchDir(), scene.fonts, kWidth, kHeight);
    scene.rt->setRenderer(&target.renderer());
    scene.rt->frame();
    scene.rt->draw();
    for (auto _ : state) {
        scene.rt->frame();
        scene.rt->draw();
    }
}
BENCHMARK(BM_Frame_Unchanged)->Unit(benchmark::kMicrosecond);

// The window floor: a window of the game's default size presenting one full-window texture.
void BM_Window_Floor(benchmark::State& state) {
    platform::Subsystem video(SDL_INIT_VIDEO);
    const auto size = defaultWindowSize();
    // A failed video start leaves w null and a null w leaves r null, so the single test of r below
    // covers all three failures.
    SDL_Window* w = video.started()
                        ? SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                           size.first, size.second, SDL_WINDOW_ALLOW_HIGHDPI)
                        : nullptr;
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!r) {
        state.SkipWithError("no window (run under a display, e.g. xvfb-run)");
        if (w) SDL_DestroyWindow(w);
        return;
    }
    int ow = 0, oh = 0;
    // On a high-density display the output has more pixels than the window has points. A texture
    // of the output size is copied pixel for pixel, with no scaling added to the floor.
    SDL_GetRendererOutputSize(r, &ow, &oh);
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, ow, oh);
    // One opaque colour for every pixel. The upload's pitch is ow * 4 because ARGB8888 takes four
    // bytes per pixel.
    std::vector<Uint32> pixels(static_cast<size_t>(ow) * static_cast<size_t>(oh), 0xff336699u);
    SDL_UpdateTexture(t, nullptr, pixels.data(), ow * 4);
    for (auto _ : state) {
        SDL_RenderCopy(r, t, nullptr, nullptr);
        SDL_RenderPresent(r);
    }
    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
}
// Counts the CPU time of every thread in the process, not just the calling one. ReportRuns reads
// the CPU time for names starting with BM_Window_, so this setting and that prefix belong
// together.
BENCHMARK(BM_Window_Floor)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// Width and height are left unset so that the window picks its default size, the one
// BM_Window_Floor works out for itself. The label records which renderer and path were really
// used, since Auto can end in either.
void windowFrame(benchmark::State& state, platform::DrawPath path) {
    Scene250 scene(false, true);
    platform::WindowOptions o;
    o.title = "bench";
    o.contentWidth = kWidth;
    o.contentHeight = kHeight;
    o.drawPath = path;
    auto window = platform::Window::open(o, benchDir(), scene.fonts);
    if (!window) {
        state.SkipWithError("no window (run under a display, e.g. xvfb-run)");
        return;
    }
    state.SetLabel(window->rendererName() + (window->drawsInSoftware() ? ", engine software path" : ", SDL"));
    scene.rt->setRenderer(&window->renderer());
    scene.rt->frame();
    scene.rt->draw();
    for (auto _ : state) {
        scene.rt->frame();
        scene.rt->draw();
    }
    // The window was declared after the scene and is destroyed before it, so the runtime lets go
    // of the renderer while the window still exists.
    scene.rt->setRenderer(nullptr);
}
// The typical scene over a background, drawn the way the window chooses (auto).
void BM_Window_Frame(benchmark::State& state) {
    windowFrame(state, platform::DrawPath::Auto);
}
BENCHMARK(BM_Window_Frame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
void BM_Window_Frame_SdlPath(benchmark::State& state) {
    windowFrame(state, platform::DrawPath::Gpu);
}
BENCHMARK(BM_Window_Frame_SdlPath)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// The software paths that dominate a frame, the engine's own against SDL's, on the same
// 768 x 1136 target: a full-screen translucent fill, a blended 96 x 96 sprite with soft edges,
// and the same sprite turned 30 degrees.
struct PathFixture {
    // Gives the SDL and the engine benchmarks the same target and the same sprite pixels, as a
    // texture for the one and a surface for the other. The first benchDir() call also writes the
    // sprite file, so it comes before the load.
    PathFixture() : target(benchDir(), nullptr, kWidth, kHeight) {
        sprite.reset(IMG_Load((benchDir() / "images" / "ball3.png").c_str()));
        // The conversion is evaluated before reset() frees the old surface, so the loaded image
        // lives long enough to be read.
        sprite.reset(SDL_ConvertSurfaceFormat(sprite.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        texture.reset(SDL_CreateTextureFromSurface(target.renderer().sdl(), sprite.get()));
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeNearest);
        // SDL's renderer does not blend fills by default. Without this the translucent fill would
        // simply overwrite the pixels and be compared with an engine fill that does more work.
        SDL_SetRenderDrawBlendMode(target.renderer().sdl(), SDL_BLENDMODE_BLEND);
    }
    // Declared first so that it is destroyed last: the texture belongs to this target's renderer
    // and must go before it.
    platform::OffscreenTarget target;
    platform::Surface sprite;
    platform::Texture texture;
    platform::soft::Pixels screen() const { return platform::soft::view(target.surface()); }
};

void BM_Path_TranslucentFill_Sdl(benchmark::State& state) {
    PathFixture f;
    SDL_Renderer* r = f.target.renderer().sdl();
    for (auto _ : state) {
        // The same colour as in the engine's version: 140, 30, 20, 60 are 8c, 1e, 14, 3c in
        // hexadecimal, which makes 0x8c1e143c with alpha in the top byte.
        SDL_SetRenderDrawColor(r, 30, 20, 60, 140);
        SDL_RenderFillRect(r, nullptr);
        // SDL batches its render commands. The flush makes it carry out the fill inside the timed
        // iteration instead of merely queueing it.
        SDL_RenderFlush(r);
    }
}
BENCHMARK(BM_Path_TranslucentFill_Sdl)->Unit(benchmark::kMicrosecond);
void BM_Path_TranslucentFill_Engine(benchmark::State& state) {
    PathFixture f;
    for (auto _ : state)
        platform::soft::fill(f.screen(), {0, 0, kWidth, kHeight}, 0x8c1e143cu);
}
BENCHMARK(BM_Path_TranslucentFill_Engine)->Unit(benchmark::kMicrosecond);

// SDL's blit of the sprite, upright (angle 0: a plain copy) or turned.
void sdlSprite(benchmark::State& state, double angle) {
    PathFixture f;
    SDL_Renderer* r = f.target.renderer().sdl();
    // Centred on (348, 448), the point that BM_Path_TurnedBlit_Engine turns its sprite about;
    // SDL_RenderCopyEx turns about the rectangle's centre when given no other. Changing one
    // position means changing the other.
    const SDL_Rect at{300, 400, 96, 96};
    for (auto _ : state) {
        if (angle == 0)
            SDL_RenderCopy(r, f.texture.get(), nullptr, &at);
        else
            SDL_RenderCopyEx(r, f.texture.get(), nullptr, &at, angle, nullptr, SDL_FLIP_NONE);
        SDL_RenderFlush(r);
    }
}
void BM_Path_SpriteBlit_Sdl(benchmark::State& state) {
    sdlSprite(state, 0);
}
BENCHMARK(BM_Path_SpriteBlit_Sdl)->Unit(benchmark::kMicrosecond);
void BM_Path_SpriteBlit_Engine(benchmark::State& state) {
    PathFixture f;
    const platform::soft::Pixels sprite = platform::soft::view(f.sprite.get());
    // Prepared once from the sprite, outside the loop, so the figure covers repeated blits and not
    // the cost of building the runs.
    const platform::soft::Runs runs(sprite);
    for (auto _ : state)
        platform::soft::blit(f.screen(), 300, 400, sprite, runs, {});
}
BENCHMARK(BM_Path_SpriteBlit_Engine)->Unit(benchmark::kMicrosecond);

void BM_Path_TurnedBlit_Sdl(benchmark::State& state) {
    sdlSprite(state, 30);
}
BENCHMARK(BM_Path_TurnedBlit_Sdl)->Unit(benchmark::kMicrosecond);
void BM_Path_TurnedBlit_Engine(benchmark::State& state) {
    PathFixture f;
    const platform::soft::Pixels sprite = platform::soft::view(f.sprite.get());
    // Read from the right: the sprite's centre (48, 48) moves to the origin, the sprite is turned
    // there, and the centre then goes to (348, 448). Without the first step it would turn about
    // its corner and cover other pixels than SDL's.
    const Affine m = Affine::translate(348, 448) * Affine::rotateDegrees(30) * Affine::translate(-48, -48);
    for (auto _ : state)
        platform::soft::blitTransformed(f.screen(), sprite, m, {});
}
BENCHMARK(BM_Path_TurnedBlit_Engine)->Unit(benchmark::kMicrosecond);

// Runs a program to its end with its output discarded. Returns the child's exit code, or -1 when
// it could not be spawned or was ended by a signal. args[0] must be a path, since posix_spawn does
// not search PATH.
int spawnAndWait(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    // The argument array must end in a null pointer. The others point into the strings of args,
    // which outlive the call.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    // The audio libraries complain on machines without a sound card (Xvfb runs).
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int err = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (err != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_Startup_Floor(benchmark::State& state) {
    for (auto _ : state)
        if (spawnAndWait({PEA_FLOOR_EXE}) != 0) state.SkipWithError("the floor program failed");
}
// The work happens in the child, so the wall clock is the one to read; this process's own CPU time
// would show little more than the spawn. The fixed count keeps a slow measurement from being
// repeated at the library's choice.
BENCHMARK(BM_Startup_Floor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// From spawning the game to its exit after one rendered frame (so an upper bound).
void BM_Startup_FirstFrame(benchmark::State& state) {
    // Keeps the runs away from the player's real record. Calling benchDir() here also leaves the
    // writing of its images outside the timed loop.
    const std::string data = (benchDir() / "data").string();
    for (auto _ : state)
        if (spawnAndWait({PEA_GAME_EXE, "--headless", "--frames", "1", "--resources", PEA_BENCH_RESOURCES,
                          "--data-dir", data}) != 0)
            state.SkipWithError("the game failed");
}
BENCHMARK(BM_Startup_FirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// Start to exit of a bare SDL2 program that opens a window of the game's default size, clears
// and presents one frame; and of the game, windowed, after its first frame (the menu) is shown.
void BM_Startup_WindowFloor(benchmark::State& state) {
    for (auto _ : state)
        if (spawnAndWait({PEA_FLOOR_EXE, "--window"}) != 0) state.SkipWithError("no window for the floor");
}
BENCHMARK(BM_Startup_WindowFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
void BM_Startup_WindowFirstFrame(benchmark::State& state) {
    // A windowed run saves its window.json in this folder and reads it at the next start, so each
    // launch opens with the placement the one before it left.
    const std::string data = (benchDir() / "data").string();
    for (auto _ : state)
        if (spawnAndWait(
                {PEA_GAME_EXE, "--frames", "1", "--resources", PEA_BENCH_RESOURCES, "--data-dir", data}) != 0)
            state.SkipWithError("the game could not open its window");
}
BENCHMARK(BM_Startup_WindowFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// Windowed runs in their own processes, interleaved round by round so that a busy moment of
// the machine falls on all of them alike: the bare SDL2 program and the game's menu, spinning
// map and pinball (pea_bench_window: CPU of every thread per frame, peak memory, present
// jitter), the old spinning loop on the menu, and start to the first frame shown by the game's
// executable and by the bare program (read from their output as it comes).
struct WindowedFigures {
    // Samples by "run.figure", such as menu.peak_kb or start.game, in the order they came.
    // printWindowed looks them up by these same strings.
    std::map<std::string, std::vector<double>> values;
    void add(const std::string& name, double v) { values[name].push_back(v); }
};
// One store for the whole process: BM_Windowed_Runs fills it and the reporter reads it after the
// benchmarks are done, since these figures do not pass through the library's own results.
WindowedFigures& windowed() {
    static WindowedFigures w;
    return w;
}

// Spawns args with its output on a pipe; calls line(text, ms since the spawn) for each line.
int spawnReading(const std::vector<std::string>& args,
                 const std::function<void(const std::string&, double)>& line) {
    // Standard output comes back through the pipe and errors are dropped. The exit code follows
    // the same rule as in spawnAndWait, with -1 also for a pipe that could not be made.
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    // Taken before the spawn, so the times passed to line include creating the process.
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int err = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    // The parent has to give up its write end. While it stayed open, read() would never report the
    // end of the output and the loop below would hang after the child's exit.
    close(fds[1]);
    if (err != 0) {
        close(fds[0]);
        return -1;
    }
    std::string pending;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) {
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // A read may end in the middle of a line, so the rest waits in pending: "FIRST FR" calls
        // nothing, and "AME SHOWN" with its newline then completes one line. Lines that arrive in
        // one read share its time, and a last line without a newline is not passed on.
        pending.append(buf, static_cast<size_t>(n));
        for (size_t nl; (nl = pending.find('\n')) != std::string::npos;) {
            line(pending.substr(0, nl), ms);
            pending.erase(0, nl + 1);
        }
    }
    close(fds[0]);
    int status = 0;
    // Waiting only after the pipe is drained matters: a child blocked on a full pipe would never
    // exit.
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads "key=value" figures of pea_bench_window's last line into the figures under prefix.
bool windowRun(const std::vector<std::string>& args, const std::string& prefix) {
    bool got = false;
    const int rc = spawnReading(args, [&](const std::string& text, double) {
        // Other output is skipped; the figures line is known by its first key. With the prefix
        // menu, "cpu_us_per_frame=900 peak_kb=51200" adds 900 to menu.cpu_us_per_frame and 51200
        // to menu.peak_kb. What follows each equals sign must start with a number, as std::stod
        // throws otherwise.
        if (text.rfind("cpu_us_per_frame=", 0) != 0) return;
        std::istringstream in(text);
        for (std::string kv; in >> kv;) {
            const auto eq = kv.find('=');
            if (eq != std::string::npos)
                windowed().add(prefix + "." + kv.substr(0, eq), std::stod(kv.substr(eq + 1)));
        }
        got = true;
    });
    return rc == 0 && got;
}

// Gives the milliseconds from the spawn to the first line equal to marker, or -1 if none came. The
// child still runs to its end before this returns. The time is only as good as the child's
// flushing, because output to a pipe is normally buffered; the game flushes right after its
// marker.
double firstShown(const std::vector<std::string>& args, const std::string& marker) {
    double at = -1;
    spawnReading(args, [&](const std::string& text, double ms) {
        if (at < 0 && text == marker) at = ms;
    });
    return at;
}

void BM_Windowed_Runs(benchmark::State& state) {
    // Three rounds give three samples of each per-frame figure, and with five starts a round,
    // fifteen of each start time.
    constexpr int kRounds = 3, kFrames = 150, kStarts = 5;
    const std::string frames = std::to_string(kFrames);
    const std::string data = (benchDir() / "data").string();
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            bool ok = windowRun({PEA_WINDOW_EXE, "bare", frames}, "bare");
            for (const char* screen : {"menu", "map", "pinball"})
                ok = windowRun({PEA_WINDOW_EXE, "game", screen, frames}, screen) && ok;
            // The call stands to the left of && ok so that it is made even after an earlier
            // failure; the other way round would skip it.
            ok = windowRun({PEA_WINDOW_EXE, "game", "menu", frames, "spin"}, "menu_spinning_loop") && ok;
            if (!ok) {
                state.SkipWithError("a windowed run failed (run under a display, e.g. xvfb-run)");
                return;
            }
            for (int i = 0; i < kStarts; ++i) {
                windowed().add("start.bare", firstShown({PEA_WINDOW_EXE, "bare", "1"}, "PRESENTED"));
                windowed().add("start.game",
                               firstShown({PEA_GAME_EXE, "--frames", "1", "--report-first-frame",
                                           "--resources", PEA_BENCH_RESOURCES, "--data-dir", data},
                                          "FIRST FRAME SHOWN"));
            }
        }
    }
}
// The rounds inside do the repeating, so the library runs the body once. The time in its own table
// is that of the whole series; the useful figures are printed by printWindowed.
BENCHMARK(BM_Windowed_Runs)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

// Prints the usual table, then each measurement as a multiple of its floor.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Each measurement is the median of its repetitions (--benchmark_repetitions), or its one
    // run; with --benchmark_report_aggregates_only, the median aggregate. Window frames count
    // the CPU time of every thread (the GL driver's too), everything else wall time.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            // A skipped benchmark leaves no value, and its lines in the final report are then left
            // out.
            if (r.error_occurred) continue;
            // The bare function name, without the suffixes that settings such as fixed iterations
            // add to the full name, so Finalize can look results up by function.
            const std::string name = r.run_name.function_name;
            // The closing underscore matters: BM_Windowed_Runs does not match, and neither do the
            // BM_Startup_Window benchmarks, which are timed by the wall clock.
            const bool cpu = name.rfind("BM_Window_", 0) == 0;
            const double ms =
                (cpu ? r.GetAdjustedCPUTime() : r.GetAdjustedRealTime()) * unitToMs(r.time_unit);
            if (r.run_type == Run::RT_Iteration) {
                runs_[name].push_back(ms);
                // Overwritten by each repetition, so the last one's rate is kept rather than a
                // median.
                if (auto c = r.counters.find("game_s"); c != r.counters.end())
                    gameSeconds_[name] = c->second.value;
            } else if (r.aggregate_name == "median")
                medians_[name] = ms;
        }
    }
    // Milliseconds per iteration, or -1 for a name with no results. Single runs take precedence
    // over the library's median: times 4, 1, 3 give 3, and 1, 2, 3, 4 give 2.5.
    double value(const std::string& name) const {
        if (auto it = runs_.find(name); it != runs_.end() && !it->second.empty()) {
            std::vector<double> v = it->second;
            std::sort(v.begin(), v.end());
            const size_t n = v.size();
            return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
        }
        if (auto it = medians_.find(name); it != medians_.end()) return it->second;
        return -1;
    }
    // Called once after the last benchmark, when floors and measurements are all in, so their
    // order of running does not matter.
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto line = [&](const char* what, const std::string& name, const std::string& floor,
                        const char* target) {
            // Values are in milliseconds and printed in microseconds: 0.6 against a floor of 0.2
            // reads 600.0, 200.0 and 3.000x. A line is dropped when either side was filtered out
            // or failed, and the test of f also avoids a division by zero.
            const double v = value(name), f = value(floor);
            if (v < 0 || f <= 0) return;
            std::printf("%-34s %12.1f us   floor %10.1f us   ratio %8.3fx   (%s)\n", what, 1000 * v, 1000 * f,
                        v / f, target);
        };
        std::printf("\nAgainst the floor (one clear and present of 768 x 1136):\n");
        line("frame, update only", "BM_Frame_UpdateOnly", "BM_Floor_ClearAndPresent", "no target");
        line("frame, update and render", "BM_Frame_UpdateAndRender", "BM_Floor_ClearAndPresent",
             "target <= 4x");
        line("frame, all turning (worst case)", "BM_Frame_UpdateAndRender_AllTurning",
             "BM_Floor_ClearAndPresent", "target <= 8x");
        line("frame, over a background", "BM_Frame_UpdateAndRender_OverBackground",
             "BM_Floor_ClearAndPresent", "target <= 4x");
        line("frame, unchanged screen", "BM_Frame_Unchanged", "BM_Floor_ClearAndPresent", "next to nothing");
        line("drawing the menu", "BM_Screen_Menu", "BM_Floor_ClearAndPresent", "typical: target <= 4x");
        line("drawing the gallery", "BM_Screen_Gallery", "BM_Floor_ClearAndPresent", "heavy: target <= 8x");
        line("drawing the map, wheel spinning", "BM_Screen_MapWheelSpinning", "BM_Floor_ClearAndPresent",
             "heavy: target <= 8x");
        line("map frame as a window draws it, spinning", "BM_Screen_MapWheelSpinning_Frame",
             "BM_Floor_ClearAndPresent", "only what changed; target <= 4x");
        line("pinball frame as a window draws it", "BM_Pinball_Frame_Changes", "BM_Floor_ClearAndPresent",
             "only what changed; target <= 3x");
        std::printf(
            "\nWindowed, CPU of every thread, against the floor (a window of the same size presenting one\n"
            "full-window texture; needs a display, e.g. xvfb-run):\n");
        line("window frame, typical scene", "BM_Window_Frame", "BM_Window_Floor", "target <= 3x");
        line("window frame, through SDL's renderer", "BM_Window_Frame_SdlPath", "BM_Window_Floor",
             "for comparison");
        line("start to first windowed frame", "BM_Startup_WindowFirstFrame", "BM_Startup_WindowFloor",
             "to exit; target <= 1.3x");
        printWindowed();
        std::printf("\nThe engine's software paths against SDL's (ratio: engine / SDL):\n");
        // The names are put together from the path, so a new pair needs functions ending in
        // _Engine and _Sdl as well as an entry here. SDL's time takes the floor's place.
        for (const char* path : {"TranslucentFill", "SpriteBlit", "TurnedBlit"})
            line(path, std::string("BM_Path_") + path + "_Engine", std::string("BM_Path_") + path + "_Sdl",
                 "below 1: the engine's is faster");
        line("physics step, peg board", "BM_Physics_PegBoardStep", "BM_Floor_ClearAndPresent", "no target");
        line("physics step, pinball table", "BM_Physics_PinballStep", "BM_Floor_ClearAndPresent",
             "no target");
        line("start to exit, headless, 1 frame", "BM_Startup_FirstFrame", "BM_Startup_Floor",
             "nothing drawn: no screenshot");
        line("plinko frame, update only", "BM_Plinko_Frame_UpdateOnly", "BM_Floor_ClearAndPresent",
             "no target");
        line("plinko frame, update and render", "BM_Plinko_Frame_UpdateAndRender", "BM_Floor_ClearAndPresent",
             "target <= 4x");
        line("pinball frame (play and render)", "BM_Pinball_Frame", "BM_Floor_ClearAndPresent",
             "target <= 4x");
        line("a win saved to the record", "BM_Record_Win", "BM_Record_SaveFloor",
             "floor: write, flush, rename the same bytes");
        // Game time per wall second, beside what the floor alone would allow at one clear and
        // present per frame.
        auto rate = [&](const char* what, const char* name) {
            const double floorMs = value("BM_Floor_ClearAndPresent");
            if (!gameSeconds_.count(name) || floorMs <= 0) return;
            // A frame is worth 1000 / 30 = 33.3 ms of game time, so a floor of 0.2 ms would allow
            // about 167 game seconds per second. The ratio divides the floor's rate by the
            // measured one, so here too a larger number means slower.
            const double floorRate = (1000.0 / 30) / floorMs;
            std::printf("%-34s %10.1f game s per s   floor %8.1f game s per s   ratio %8.3fx   (%s)\n", what,
                        gameSeconds_.at(name), floorRate, floorRate / gameSeconds_.at(name),
                        "target >= 1 s per s");
        };
        rate("pinball game time, headless", "BM_Pinball_GameTime_Headless");
        rate("pinball game time, no renderer", "BM_Pinball_GameTime_NoRenderer");
        for (const char* game : {"Claw", "Pinball", "Plinko", "CoinRoll", "PrizeWheel"}) {
            const std::string name = std::string("BM_Headless_GameTime_") + game;
            if (gameSeconds_.count(name))
                std::printf("%-34s %10.1f game s per s   (over 3000 frames, no renderer; target >= 3000)\n",
                            (std::string("game time, ") + game).c_str(), gameSeconds_.at(name));
        }
        std::fflush(stdout);
    }

private:
    // The windowed runs' medians, their spread (lowest to highest) and the ratios to the bare
    // program's.
    static void printWindowed() {
        const auto& v = windowed().values;
        if (v.empty()) return;
        // Returns false, with the outputs untouched, when the name has no samples. It sorts a
        // copy, as the store is read through a const reference.
        auto stats = [&](const std::string& name, double& med, double& lo, double& hi) {
            auto it = v.find(name);
            if (it == v.end() || it->second.empty()) return false;
            std::vector<double> x = it->second;
            std::sort(x.begin(), x.end());
            med = x.size() % 2 ? x[x.size() / 2] : (x[x.size() / 2 - 1] + x[x.size() / 2]) / 2;
            lo = x.front();
            hi = x.back();
            return true;
        };
        auto ratio = [&](const char* what, const std::string& name, const std::string& floor,
                         const char* unit, double scale, const char* target) {
            double m = 0, lo = 0, hi = 0, fm = 0, flo = 0, fhi = 0;
            if (!stats(name, m, lo, hi) || !stats(floor, fm, flo, fhi) || fm <= 0) return;
            // The scale only affects what is shown and cancels out of the ratio: 900 us against
            // 3000 us with a scale of 1e-3 prints 0.90 and 3.00 ms and 0.300x.
            std::printf(
                "%-40s %9.2f %s (%.2f to %.2f)   bare %9.2f %s (%.2f to %.2f)   ratio %6.3fx   (%s)\n", what,
                m * scale, unit, lo * scale, hi * scale, fm * scale, unit, flo * scale, fhi * scale, m / fm,
                target);
        };
        std::printf(
            "\nWindowed runs against the bare SDL2 program (SDL's renderer, SDL_ttf, SDL_mixer, a Box2D\n"
            "world) in a window of the same size, medians of interleaved runs (lowest to highest):\n");
        ratio("window CPU per frame, menu", "menu.cpu_us_per_frame", "bare.cpu_us_per_frame", "ms", 1e-3,
              "target <= 0.35x");
        ratio("window CPU per frame, spinning map", "map.cpu_us_per_frame", "bare.cpu_us_per_frame", "ms",
              1e-3, "target <= 0.35x");
        ratio("window CPU per frame, pinball", "pinball.cpu_us_per_frame", "bare.cpu_us_per_frame", "ms",
              1e-3, "target <= 0.35x");
        ratio("window peak memory, menu", "menu.peak_kb", "bare.peak_kb", "MB", 1.0 / 1024, "target <= 0.5x");
        ratio("start to first frame shown", "start.game", "start.bare", "ms", 1, "target <= 1.1x");
        ratio("menu CPU per frame, old spinning loop", "menu_spinning_loop.cpu_us_per_frame",
              "bare.cpu_us_per_frame", "ms", 1e-3, "before");
        std::printf("%-40s", "present jitter, sd / largest (ms)");
        for (const char* run : {"bare", "menu", "map", "pinball", "menu_spinning_loop"}) {
            double sd = 0, lo = 0, hi = 0, most = 0;
            // Only the medians are wanted, so both calls drop their extremes into the same lo and
            // hi. A run lacking either figure is left out of the row.
            if (stats(std::string(run) + ".jitter_sd_ms", sd, lo, hi) &&
                stats(std::string(run) + ".jitter_max_ms", most, lo, hi))
                std::printf("  %s %.2f / %.2f", run, sd, most);
        }
        std::printf("\n");
    }
    // The factor that brings a time in the benchmark's own unit to milliseconds, so results
    // declared in different units can be compared: 250 us becomes 0.25.
    static double unitToMs(benchmark::TimeUnit u) {
        switch (u) {
        case benchmark::kNanosecond:
            return 1e-6;
        case benchmark::kMicrosecond:
            return 1e-3;
        case benchmark::kMillisecond:
            return 1;
        case benchmark::kSecond:
            return 1e3;
        }
        return 1;
    }
    // One entry per repetition, in milliseconds, by function name.
    std::map<std::string, std::vector<double>> runs_;
    // The library's own medians, which value() falls back on when only aggregates are reported.
    std::map<std::string, double> medians_;
    std::map<std::string, double> gameSeconds_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize takes out the options it knows, so whatever is left is a mistake and ends the
    // program before anything is measured.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    // Passing a reporter replaces the library's console output; the usual table still appears
    // because RatioReporter calls its base class.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

// Windowed runs measured from inside the process, for the benchmarks to compare:
//   pea_bench_window bare FRAMES             a bare SDL2 program: SDL's renderer, SDL_ttf,
//                                            SDL_mixer and a Box2D world, presenting one
//                                            full-window texture and a text per frame
//   pea_bench_window game SCREEN FRAMES [spin]
//                                            the game in its window: menu, map (the wheel
//                                            turning every frame) or pinball (the scripted
//                                            flipping player); spin: driven by the old loop,
//                                            which polled events through the last 2 ms of
//                                            each frame instead of sleeping to it
// Both open a window of the game's default size, run FRAMES frames at 30 per second and print
// "PRESENTED" (flushed) after their first present, then one line
//   cpu_us_per_frame=N peak_kb=N frames=N jitter_sd_ms=N jitter_max_ms=N
// with the CPU time of every thread of the process per frame over all but the first ten
// frames, the process's peak resident memory, and how far the intervals between presents
// stray from the frame time (standard deviation and largest).

#include "benchRuntime.hpp"
#include "config/config.hpp"
#include "engine/Runtime.hpp"
#include "engine/platform/FontLibrary.hpp"
#include "engine/platform/InputMapper.hpp"
#include "engine/platform/MixerAudio.hpp"
#include "engine/platform/Window.hpp"
#include "main/app.hpp"
#include "main/globals.hpp"
#include "main/main.hpp"
#include "main/startup.hpp"
#include "player.hpp"
#include "scenes/scene_map.hpp"
#include "scenes/scene_menu.hpp"
#include "scenes/scene_pinball.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int kSkipFrames = 10;

double cpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// The process's peak resident memory (VmHWM: its own, where the rusage figure would carry the
// spawning process's peak over the exec).
long peakKb() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
    std::fclose(f);
    return kb;
}

void presented() {
    std::printf("PRESENTED\n");
    std::fflush(stdout);
}

void report(double cpu, long frames, const std::vector<double>& presents) {
    const long measured = std::max(1L, frames - kSkipFrames);
    double sum = 0, sum2 = 0, most = 0;
    int n = 0;
    for (size_t i = kSkipFrames + 1; i < presents.size(); ++i, ++n) {
        const double off = presents[i] - presents[i - 1] - 1000.0 / 30;
        sum += off;
        sum2 += off * off;
        most = std::max(most, std::abs(off));
    }
    const double sd = n > 1 ? std::sqrt(std::max(0.0, sum2 / n - (sum / n) * (sum / n))) : 0;
    std::printf("cpu_us_per_frame=%.1f peak_kb=%ld frames=%ld jitter_sd_ms=%.3f jitter_max_ms=%.3f\n",
                1000 * cpu / measured, peakKb(), frames, sd, most);
}

std::pair<int, int> defaultWindowSize() {
    SDL_Rect usable{0, 0, 1280, 800};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    const int h = std::max(240, static_cast<int>(usable.h * 0.9));
    return {static_cast<int>(std::lround(h * game::config::kContentWidth / game::config::kContentHeight)), h};
}

int bare(long frames) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0 || TTF_Init() != 0) return 1;
    Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024);
    const auto [w, h] = defaultWindowSize();
    SDL_Window* win = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* r = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!r) return 1;
    TTF_Font* font = TTF_OpenFont(PEA_BENCH_RESOURCES "/CartoonistKooky.otf", 40);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(r, &ow, &oh);
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, ow, oh);
    std::vector<Uint32> pixels(static_cast<size_t>(ow) * static_cast<size_t>(oh), 0xff336699u);
    SDL_UpdateTexture(t, nullptr, pixels.data(), ow * 4);
    SDL_Texture* text = nullptr;
    if (font) {
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, "Prize Egg Arcade", SDL_Color{255, 255, 255, 255});
        if (s) text = SDL_CreateTextureFromSurface(r, s);
        SDL_FreeSurface(s);
    }
    b2World world(b2Vec2(0, 10));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2Body* body = world.CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = 1;
    body->CreateFixture(&circle, 1);

    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    auto now = [&] { return static_cast<double>(SDL_GetPerformanceCounter()) * 1000 / freq; };
    double next = now(), cpu0 = 0;
    std::vector<double> presents;
    for (long f = 0; f < frames; ++f) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        world.Step(1.0f / 30, 8, 3);
        SDL_RenderCopy(r, t, nullptr, nullptr);
        if (text) {
            const SDL_Rect dst{20, 20 + static_cast<int>(f % 60), 300, 50};
            SDL_RenderCopy(r, text, nullptr, &dst);
        }
        SDL_RenderPresent(r);
        presents.push_back(now());
        if (f == 0) presented();
        if (f + 1 == kSkipFrames) cpu0 = cpuMs();
        next += 1000.0 / 30;
        const double wait = next - now();
        if (wait > 0) SDL_Delay(static_cast<Uint32>(wait));
    }
    report(cpuMs() - cpu0, frames, presents);
    if (text) SDL_DestroyTexture(text);
    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(win);
    if (font) TTF_CloseFont(font);
    Mix_CloseAudio();
    TTF_Quit();
    SDL_Quit();
    return 0;
}

namespace platform = engine::platform;

// The loop as it was: SDL_Delay to a millisecond before the frame, then polling events until
// it is due.
long runSpinning(engine::Runtime& rt, platform::Window& window, platform::InputMapper& input,
                 const platform::LoopOptions& options) {
    platform::WindowLoop loop(rt, window, input, options);
    while (loop.step()) {
        const double wait = loop.msToNextFrame();
        if (wait > 2) SDL_Delay(static_cast<Uint32>(wait - 1));
    }
    return loop.frames();
}

int gameRun(const std::string& screen, long frames, bool spin) {
    auto rt = bench::gameRuntime("window-" + screen, 7,
                                 std::make_unique<platform::MixerAudio>(PEA_BENCH_RESOURCES));
    auto fonts = std::make_shared<platform::FontLibrary>(PEA_BENCH_RESOURCES);
    fonts->install();
    platform::WindowOptions o;
    o.title = "bench";
    o.contentWidth = game::config::kContentWidth;
    o.contentHeight = game::config::kContentHeight;
    const auto window = platform::Window::open(o, PEA_BENCH_RESOURCES, fonts);
    if (!window) return 1;
    rt->setRenderer(&window->renderer());
    game::startup(*rt);
    rt->applicationStart();
    // The screen is reached headless-fast (drawing nothing), then played in the window.
    rt->setRenderer(nullptr);
    rt->advance(1000);
    auto scene = [&]() { return rt->scenes().currentScene(); };
    std::optional<pinballPlayer::ScriptedPlayer> player;
    engine::DisplayObject* wheel = nullptr;
    if (screen == "map") {
        auto* menu = dynamic_cast<game::scene_menu*>(scene());
        if (!menu) return 1;
        const engine::Vec2 c = menu->asset("button_play")->contentBounds().centre();
        rt->input().tap(c.x, c.y);
        rt->advance(1500);
        auto* map = dynamic_cast<game::scene_map*>(scene());
        if (!map) return 1;
        const engine::Vec2 t = map->token()->contentBounds().centre();
        rt->input().tap(t.x, t.y);
        rt->advance(600);
        wheel = map->wheel().get();
    } else if (screen == "pinball") {
        game::TARGET_SCENE = "scene_pinball";
        game::changeScene("scene_clean");
        while (!dynamic_cast<game::scene_pinball*>(scene()) || rt->scenes().inTransition())
            rt->frame();
        player.emplace(*rt, pinballPlayer::Style::Flipping, 1);
    } else if (screen != "menu") {
        return 2;
    }
    rt->setRenderer(&window->renderer());
    window->renderer().invalidate();

    platform::InputMapper mapper(rt->input(), o.contentWidth, o.contentHeight);
    platform::LoopOptions lo;
    lo.frames = frames;
    lo.beforeFrame = [&](double) {
        if (wheel) wheel->rotation += 7; // a wheel spinning at 210 degrees a second
        if (player) player->beforeFrame();
    };
    long drawn = 0;
    double cpu0 = 0;
    std::vector<double> presents;
    lo.afterDraw = [&](double wallMs) {
        presents.push_back(wallMs);
        if (++drawn == 1) presented();
        if (drawn == kSkipFrames) cpu0 = cpuMs();
    };
    const long ran =
        spin ? runSpinning(*rt, *window, mapper, lo) : platform::runWindowed(*rt, *window, mapper, lo);
    report(cpuMs() - cpu0, ran, presents);
    rt->setRenderer(nullptr);
    rt.reset();
    game::installRuntime(nullptr);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "bare") == 0) return bare(std::atol(argv[2]));
    if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "game") == 0)
        return gameRun(argv[2], std::atol(argv[3]), argc == 5 && std::strcmp(argv[4], "spin") == 0);
    std::fprintf(stderr, "usage: pea_bench_window bare FRAMES | game menu|map|pinball FRAMES [spin]\n");
    return 2;
}

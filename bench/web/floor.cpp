// The browser's floor: a bare SDL2 program built with the same emscripten, libraries and link
// options as the game's page, for the browser figures to compare with.
//
// It opens a window (the canvas) of the size the game's window takes (90% of the usable display
// height, at the design space's proportions) and, on every animation frame that is due at 30
// per second, shows one full-window picture:
//   (no argument)  through SDL's renderer: a texture made once, copied and presented;
//   surface        through the window's surface: the picture written into it and shown
//                  (SDL_UpdateWindowSurface, the canvas's putImageData).
// Module.peaStarted() is called just before the first present, as the game's page hears it;
// Module.peaFloorFrames counts the frames shown.

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

struct Floor {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    std::vector<std::uint32_t> picture;
    int w = 0, h = 0;
    bool surface = false;
    double next = 0;
    long frames = 0;
};

// A picture with something in it: bands of colour, so that nothing is a plain clear.
void paint(std::vector<std::uint32_t>& px, int w, int h) {
    px.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[static_cast<size_t>(y) * w + x] =
                0xff000000u | static_cast<std::uint32_t>(x * 255 / std::max(1, w - 1)) << 16 |
                static_cast<std::uint32_t>(y * 255 / std::max(1, h - 1)) << 8 | 0x66u;
}

void showSurface(Floor& f) {
    SDL_Surface* s = SDL_GetWindowSurface(f.window);
    if (!s) return;
    // Whatever the surface's format, the picture is converted into it.
    SDL_ConvertPixels(f.w, f.h, SDL_PIXELFORMAT_ARGB8888, f.picture.data(), f.w * 4, s->format->format,
                      s->pixels, s->pitch);
    SDL_UpdateWindowSurface(f.window);
}

void showTexture(Floor& f) {
    SDL_SetRenderDrawColor(f.renderer, 0, 0, 0, 255);
    SDL_RenderClear(f.renderer);
    SDL_RenderCopy(f.renderer, f.texture, nullptr, nullptr);
    SDL_RenderPresent(f.renderer);
}

void step(void* arg) {
    Floor& f = *static_cast<Floor*>(arg);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    const double now = emscripten_get_now();
    if (now < f.next) return;
    f.next = std::max(f.next + 1000.0 / 30, now);
    if (f.frames == 0) EM_ASM(if (Module.peaStarted) Module.peaStarted(););
    if (f.surface)
        showSurface(f);
    else
        showTexture(f);
    ++f.frames;
    EM_ASM({ Module.peaFloorFrames = $0; }, static_cast<double>(f.frames));
}

} // namespace

int main(int argc, char** argv) {
    static Floor f;
    f.surface = argc > 1 && std::strcmp(argv[1], "surface") == 0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Rect usable{0, 0, 1280, 800};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    f.h = std::max(240, static_cast<int>(usable.h * 0.9));
    f.w = static_cast<int>(std::lround(f.h * 768.0 / 1136.0));
    f.window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, f.w, f.h,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!f.window) return 1;
    paint(f.picture, f.w, f.h);
    if (!f.surface) {
        f.renderer = SDL_CreateRenderer(f.window, -1, SDL_RENDERER_ACCELERATED);
        if (!f.renderer) return 1;
        f.texture =
            SDL_CreateTexture(f.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, f.w, f.h);
        if (!f.texture) return 1;
        SDL_UpdateTexture(f.texture, nullptr, f.picture.data(), f.w * 4);
    }
    f.next = emscripten_get_now();
    emscripten_set_main_loop_arg(&step, &f, 0, 1);
    return 0;
}

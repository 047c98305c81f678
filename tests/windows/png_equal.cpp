// Compares two PNG files pixel by pixel (the encoders of two builds may differ byte for byte):
//   pea_png_equal A.png B.png
// Exit 0 when both decode to the same size and the same pixels, 1 when they differ (with the
// count and the first differing pixel), 2 when either cannot be read.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>

namespace {

SDL_Surface* load(const char* file) {
    SDL_Surface* raw = IMG_Load(file);
    if (!raw) {
        std::fprintf(stderr, "pea_png_equal: %s: %s\n", file, IMG_GetError());
        return nullptr;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    return s;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pea_png_equal A.png B.png\n");
        return 2;
    }
    SDL_Surface* a = load(argv[1]);
    SDL_Surface* b = load(argv[2]);
    int status = 2;
    if (a && b) {
        if (a->w != b->w || a->h != b->h) {
            std::printf("sizes differ: %dx%d and %dx%d\n", a->w, a->h, b->w, b->h);
            status = 1;
        } else {
            long differing = 0;
            int fx = -1, fy = -1;
            Uint32 fa = 0, fb = 0;
            for (int y = 0; y < a->h; ++y) {
                const auto* ra =
                    reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) + y * a->pitch);
                const auto* rb =
                    reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b->pixels) + y * b->pitch);
                for (int x = 0; x < a->w; ++x)
                    if (ra[x] != rb[x]) {
                        if (differing++ == 0) {
                            fx = x;
                            fy = y;
                            fa = ra[x];
                            fb = rb[x];
                        }
                    }
            }
            if (differing) {
                std::printf("%ld pixels differ; the first at (%d, %d): %08x and %08x\n", differing, fx, fy,
                            static_cast<unsigned>(fa), static_cast<unsigned>(fb));
                status = 1;
            } else {
                std::printf("equal: %dx%d\n", a->w, a->h);
                status = 0;
            }
        }
    }
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    return status;
}

#pragma once
// Drawing straight into ARGB8888 pixels: the software renderer's own fills and blits.
//
// Colours are straight (not premultiplied) alpha, blended as SDL's "blend" mode blends:
// colour = src * a + dst * (1 - a), alpha = a + dst alpha * (1 - a), each rounded to the
// nearest of 255 levels. Red with blue, and green with alpha, are worked two channels at a
// time in one 32-bit word: a channel times at most 255 plus the other factor's share stays
// below 65536, so the two halves never carry into each other.
//
// Images are drawn by runs: each row of a source is cut once into runs of opaque pixels
// (copied), translucent ones (blended) and transparent ones (skipped), so the usual sprite
// with a solid middle and soft edges is mostly a memcpy.

#include "engine/Geometry.hpp"

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace engine::platform::soft {

// A view of ARGB8888 pixels; pitch in pixels.
struct Pixels {
    std::uint32_t* data = nullptr;
    int w = 0, h = 0, pitch = 0;
    std::uint32_t* row(int y) const { return data + static_cast<std::ptrdiff_t>(y) * pitch; }
};
// The pixels of a 32-bit surface with its alpha (or unused) byte on top: ARGB8888, RGB888
// (XRGB), ABGR8888 and BGR888 (XBGR); nothing for any other format. Everything here works on
// the channels by their places, so the same code draws either order: a surface whose red and
// blue change places (redBlueSwapped) takes its pictures and colours in its own order.
Pixels view(SDL_Surface* s);
// Whether view() takes surfaces of this format.
bool drawable(Uint32 format);
// Whether the format keeps red where ARGB8888 keeps blue (ABGR8888, BGR888).
bool redBlueSwapped(Uint32 format);

// Where a picture's visible (not fully transparent) pixels lie: the octagon of the columns x,
// rows y, and diagonals x + y and x - y its visible pixels span (each range inclusive; empty
// when x0 > x1). A wheel's disc leaves out the corners of its square.
struct Hull {
    int x0 = 0, x1 = -1, y0 = 0, y1 = -1, s0 = 0, s1 = -1, d0 = 0, d1 = -1;
    bool empty() const { return x0 > x1; }
};

// The runs of a source image, row by row.
class Runs {
public:
    explicit Runs(const Pixels& src);
    struct Run {
        int x = 0, len = 0;
        bool opaque = false;
    };
    const Run* begin(int y) const { return runs_.data() + rows_[static_cast<size_t>(y)]; }
    const Run* end(int y) const { return runs_.data() + rows_[static_cast<size_t>(y) + 1]; }
    // Every pixel opaque.
    bool opaque() const { return opaque_; }
    const Hull& hull() const { return hull_; }
    // An octagon (as for the hull) inside which every pixel is opaque, as large as shrinking
    // the opaque pixels' own hull evenly allows (empty: none).
    const Hull& core() const { return core_; }

private:
    static void cover(Hull& h, int from, int to, int y);
    void findCore(const Hull& opaqueHull);
    bool allOpaque(const Hull& c) const;
    std::vector<Run> runs_;
    Hull hull_, core_;
    std::vector<std::uint32_t> rows_; // the first run of each row, and one past the last
    bool opaque_ = true;
};

// A colour multiplier: each channel times its factor over 255 (all 255: none).
struct Mod {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    bool none() const { return (r & g & b & a) == 255; }
};

// Fills the rectangle (clipped to dst) with the colour, blended at its alpha.
void fill(const Pixels& dst, SDL_Rect r, std::uint32_t argb);
// Blits src at its own size with its top left at (x, y), clipped, blended, times mod.
void blit(const Pixels& dst, int x, int y, const Pixels& src, const Runs& runs, Mod mod);
// Draws src through m (source pixel coordinates to dst pixel coordinates: any affine map,
// so scaled, turned, flipped or skewed), sampling the nearest source pixel at each pixel's
// centre, blended, times mod. With an origin, dst is the part of a larger picture whose top
// left pixel is origin, m maps into the larger picture's coordinates, and the pixels drawn
// are exactly those the whole picture would get there.
void blitTransformed(const Pixels& dst, const Pixels& src, const Affine& m, Mod mod,
                     SDL_Point origin = {0, 0});
// The same, visiting only the pixels whose samples may fall in the hull of src's visible
// pixels (the others would sample transparent ones): the same result, less work.
void blitTransformed(const Pixels& dst, const Pixels& src, const Hull& hull, const Affine& m, Mod mod,
                     SDL_Point origin = {0, 0});
// The same with src's runs (made from src): within the hull, and pixels whose samples all
// fall in the opaque core are copied without blending. The same result, less work again.
void blitTransformed(const Pixels& dst, const Pixels& src, const Runs& runs, const Affine& m, Mod mod,
                     SDL_Point origin = {0, 0});
// Fills the w x h rectangle at the origin, mapped through m, with the colour, blended (origin:
// as for blitTransformed).
void fillTransformed(const Pixels& dst, double w, double h, const Affine& m, std::uint32_t argb,
                     SDL_Point origin = {0, 0});
// Stretches src to fill dst exactly, by bilinear filtering (smooth) or nearest sampling.
void stretch(const Pixels& src, const Pixels& dst, bool smooth);
// Fills dst with one part of src stretched to fullW x fullH: the dst.w x dst.h pixels whose top
// left is at (ox, oy) in the stretched picture, sampled at each pixel's centre by bilinear
// filtering (smooth) or nearest sampling. Costs what dst holds, however large the whole is.
void stretchPart(const Pixels& src, int fullW, int fullH, int ox, int oy, const Pixels& dst, bool smooth);
// Multiplies every pixel by mod, in place.
void modulate(const Pixels& p, Mod mod);
// Every pixel's alpha is 255.
bool isOpaque(const Pixels& p);

} // namespace engine::platform::soft

/*
 * Stateless helpers: colours become bytes or packed pixels, float geometry becomes screen
 * rectangles, and integer rectangles are half-open, with x + w the first column outside.
 */
#pragma once
// Small helpers the renderer's pieces share: colour channels, upright matrices, screen
// rectangles and pixel-rectangle arithmetic.

#include "engine/Geometry.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine::platform::drawMath {

// Clamping first keeps the cast in range; 0.5 gives 127.5, rounded to 128.
inline Uint8 channel(double v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

// Widened before shifting, since alpha << 24 could overflow a signed int.
inline std::uint32_t argbOf(SDL_Color c) {
    return static_cast<std::uint32_t>(c.a) << 24 | static_cast<std::uint32_t>(c.r) << 16 |
           static_cast<std::uint32_t>(c.g) << 8 | c.b;
}

// Neither turned nor skewed (flips allowed).
inline bool upright(const Affine& s) {
    // The tolerance absorbs trigonometric rounding, so a half turn passes as a double flip.
    return std::abs(s.b) < 1e-9 && std::abs(s.c) < 1e-9;
}

// The rectangle's screen corners as a float rectangle (flips undone).
inline SDL_FRect screenRect(const Affine& s, const Bounds& r) {
    // Two opposite corners suffice only while s is upright.
    const Vec2 p0 = s.apply({r.xMin, r.yMin}), p1 = s.apply({r.xMax, r.yMax});
    return {static_cast<float>(std::min(p0.x, p1.x)), static_cast<float>(std::min(p0.y, p1.y)),
            static_cast<float>(std::abs(p1.x - p0.x)), static_cast<float>(std::abs(p1.y - p0.y))};
}

inline bool overlaps(const SDL_Rect& a, const SDL_Rect& b) {
    // Strict comparisons: rectangles that merely share an edge do not overlap.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

inline bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.w >= inner.x + inner.w &&
           outer.y + outer.h >= inner.y + inner.h;
}

// An empty rectangle still counts: {0,0,0,0} with {10,10,5,5} gives {0,0,15,15}.
inline SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}

inline long long area(const SDL_Rect& r) {
    return static_cast<long long>(r.w) * r.h;
}

} // namespace engine::platform::drawMath

#include "engine/platform/SoftwareBlit.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::platform::soft {

namespace {

using u32 = std::uint32_t;

constexpr u32 kLanes = 0x00ff00ffu;
constexpr u32 kHalf = 0x00800080u; // rounding, in both lanes

// Two 16-bit lanes each holding x + 128 (x <= 255 * 255) to round(x / 255), in place.
inline u32 over255(u32 t) {
    return ((t + ((t >> 8) & kLanes)) >> 8) & kLanes;
}

inline u32 mul255(u32 c, u32 m) {
    const u32 t = c * m + 128;
    return (t + (t >> 8)) >> 8;
}

// src over dst at alpha a (1..254): colour and alpha as described in the header.
inline u32 blend(u32 d, u32 s, u32 a) {
    const u32 ia = 255 - a;
    const u32 rb = over255((s & kLanes) * a + (d & kLanes) * ia + kHalf);
    // Green in the low lane, and in the high lane alpha, whose source value is 255.
    const u32 ga = over255((((s >> 8) & 0xffu) | 0x00ff0000u) * a + ((d >> 8) & kLanes) * ia + kHalf);
    return rb | ga << 8;
}

inline u32 modulated(u32 s, Mod m) {
    return mul255(s >> 24, m.a) << 24 | mul255(s >> 16 & 0xff, m.r) << 16 | mul255(s >> 8 & 0xff, m.g) << 8 |
           mul255(s & 0xff, m.b);
}

// Blends n pixels of src over dst, each at its own alpha (the blend above).
inline void blendSpan(u32* d, const u32* s, int n) {
    int i = 0;
#if defined(__SSE2__)
    // Four pixels at a time, each channel widened to 16 bits: two pixels per register half.
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaLanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0); // the alpha source is 255
    const __m128i full = _mm_set1_epi16(255), half = _mm_set1_epi16(128);
    auto two = [&](__m128i sp, __m128i dp) {
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sp, 0xff), 0xff);
        const __m128i t = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_or_si128(sp, alphaLanes), a),
                                                      _mm_mullo_epi16(dp, _mm_sub_epi16(full, a))),
                                        half);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    for (; i + 4 <= n; i += 4) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i lo = two(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero));
        const __m128i hi = two(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i)
        d[i] = blend(d[i], s[i], s[i] >> 24);
}

inline void put(u32& d, u32 s) {
    const u32 a = s >> 24;
    if (a == 255)
        d = s;
    else if (a != 0)
        d = blend(d, s, a);
}

// The range [x0, x1) of x where lo <= p + dp * (x + 0.5) < hi, narrowed in place.
void narrow(double p, double dp, double lo, double hi, int& x0, int& x1) {
    if (std::abs(dp) < 1e-12) {
        if (!(p + dp * 0.5 >= lo && p + dp * 0.5 < hi)) x1 = x0;
        return;
    }
    double a = (lo - p) / dp - 0.5, b = (hi - p) / dp - 0.5;
    if (a > b) std::swap(a, b);
    x0 = std::max(x0, static_cast<int>(std::ceil(a)));
    x1 = std::min(x1, static_cast<int>(std::ceil(b)));
}

// Visits every dst pixel whose centre maps (through the inverse of m) inside the w x h source
// rectangle (and, given a hull, may sample a visible pixel): f(row pointer, x0, x1, u, v, du, dv,
// skip, c0, c1) for each row's span, u and v at the centre of pixel x0 - skip. Given a core,
// [c0, c1) is the part of the span whose samples surely fall inside it (else c0 == c1).
// m maps to the coordinates of a larger picture of which dst is the part whose top left is
// origin; u and v are worked out in those coordinates, so a part draws the very pixels the
// whole picture would have there.
template <class F>
void scan(const Pixels& dst, SDL_Point origin, double w, double h, const Affine& m, F&& f,
          const Hull* hull = nullptr, const Hull* core = nullptr) {
    const Bounds b = m.mapBounds({0, 0, w, h});
    const int y0 = std::max(origin.y, static_cast<int>(std::floor(b.yMin)));
    const int y1 = std::min(origin.y + dst.h, static_cast<int>(std::ceil(b.yMax)));
    const int bx0 = std::max(origin.x, static_cast<int>(std::floor(b.xMin)));
    const int bx1 = std::min(origin.x + dst.w, static_cast<int>(std::ceil(b.xMax)));
    if (y0 >= y1 || bx0 >= bx1 || std::abs(m.determinant()) < 1e-12) return;
    const Affine inv = m.inverse();
    for (int y = y0; y < y1; ++y) {
        // Source coordinates of the centre of pixel (0, y), and their change along the row.
        const double u = inv.c * (y + 0.5) + inv.tx, v = inv.d * (y + 0.5) + inv.ty;
        int x0 = bx0, x1 = bx1;
        narrow(u, inv.a, 0, w, x0, x1);
        narrow(v, inv.b, 0, h, x0, x1);
        // u and v are taken at the rectangle's first pixel whatever the hull leaves out, so the
        // fixed-point steps of a row are the same with and without it.
        const int start = x0;
        if (hull && x0 < x1) {
            // A sample at (u, v) reads pixel (floor u, floor v): outside the hull (by half a
            // pixel more than the rounding of the fixed-point steps could ever stray) it
            // reads a transparent one.
            constexpr double m = 0.5;
            narrow(u, inv.a, hull->x0 - m, hull->x1 + 1 + m, x0, x1);
            narrow(v, inv.b, hull->y0 - m, hull->y1 + 1 + m, x0, x1);
            narrow(u + v, inv.a + inv.b, hull->s0 - m, hull->s1 + 2 + m, x0, x1);
            narrow(u - v, inv.a - inv.b, hull->d0 - 1 - m, hull->d1 + 1 + m, x0, x1);
        }
        int c0 = x0, c1 = x0;
        if (core && x0 < x1) {
            // A sample at (u, v) reads pixel (floor u, floor v), so u + v is at most 2 above,
            // and u - v within 1 of, that pixel's x + y and x - y. Half a pixel inwards more
            // than the fixed-point steps could ever stray, every sample reads a core pixel.
            constexpr double m = 0.5;
            c1 = x1;
            narrow(u, inv.a, core->x0 + m, core->x1 + 1 - m, c0, c1);
            narrow(v, inv.b, core->y0 + m, core->y1 + 1 - m, c0, c1);
            narrow(u + v, inv.a + inv.b, core->s0 + 1 + m, core->s1 + 1 - m, c0, c1);
            narrow(u - v, inv.a - inv.b, core->d0 + m, core->d1 - m, c0, c1);
            if (c0 >= c1) c0 = c1 = x0;
        }
        if (x0 < x1)
            f(dst.row(y - origin.y), x0 - origin.x, x1 - origin.x, u + inv.a * (start + 0.5),
              v + inv.b * (start + 0.5), inv.a, inv.b, x0 - start, c0 - origin.x, c1 - origin.x);
    }
}

} // namespace

bool drawable(Uint32 format) {
    return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888 ||
           format == SDL_PIXELFORMAT_ABGR8888 || format == SDL_PIXELFORMAT_BGR888;
}

bool redBlueSwapped(Uint32 format) {
    return format == SDL_PIXELFORMAT_ABGR8888 || format == SDL_PIXELFORMAT_BGR888;
}

Pixels view(SDL_Surface* s) {
    if (!s || !drawable(s->format->format)) return {};
    return {static_cast<u32*>(s->pixels), s->w, s->h, s->pitch / 4};
}

void Runs::cover(Hull& h, int from, int to, int y) {
    if (h.empty()) {
        h = {from, to, y, y, from + y, to + y, from - y, to - y};
        return;
    }
    h.x0 = std::min(h.x0, from);
    h.x1 = std::max(h.x1, to);
    h.y0 = std::min(h.y0, y);
    h.y1 = std::max(h.y1, y);
    h.s0 = std::min(h.s0, from + y);
    h.s1 = std::max(h.s1, to + y);
    h.d0 = std::min(h.d0, from - y);
    h.d1 = std::max(h.d1, to - y);
}

Runs::Runs(const Pixels& src) {
    Hull opaqueHull;
    rows_.reserve(static_cast<size_t>(src.h) + 1);
    for (int y = 0; y < src.h; ++y) {
        rows_.push_back(static_cast<u32>(runs_.size()));
        const u32* row = src.row(y);
        for (int x = 0; x < src.w;) {
            const u32 a = row[x] >> 24;
            int end = x + 1;
            if (a == 0) {
                while (end < src.w && (row[end] >> 24) == 0)
                    ++end;
                opaque_ = false;
            } else if (a == 255) {
                while (end < src.w && (row[end] >> 24) == 255)
                    ++end;
                runs_.push_back({x, end - x, true});
                cover(hull_, x, end - 1, y);
                cover(opaqueHull, x, end - 1, y);
            } else {
                while (end < src.w && (row[end] >> 24) != 0 && (row[end] >> 24) != 255)
                    ++end;
                runs_.push_back({x, end - x, false});
                cover(hull_, x, end - 1, y);
                opaque_ = false;
            }
            x = end;
        }
    }
    rows_.push_back(static_cast<u32>(runs_.size()));
    findCore(opaqueHull);
}

namespace {

// o moved inwards by k on its straight sides and by k * sqrt 2 (in x + y units) on its
// diagonals: every side by the same distance, so a disc's octagon shrinks towards the
// octagon inscribed in the disc.
Hull shrunk(const Hull& o, int k) {
    const int kd = (k * 1414 + 500) / 1000;
    return {o.x0 + k, o.x1 - k, o.y0 + k, o.y1 - k, o.s0 + kd, o.s1 - kd, o.d0 + kd, o.d1 - kd};
}

} // namespace

bool Runs::allOpaque(const Hull& c) const {
    for (int y = c.y0; y <= c.y1; ++y) {
        const int a = std::max({c.x0, c.s0 - y, c.d0 + y}), b = std::min({c.x1, c.s1 - y, c.d1 + y});
        if (a > b) continue;
        // Runs of one kind never touch, so [a, b] must lie in one opaque run.
        const Run* r = begin(y);
        while (r != end(y) && r->x + r->len <= a)
            ++r;
        if (r == end(y) || !r->opaque || r->x > a || r->x + r->len <= b) return false;
    }
    return true;
}

void Runs::findCore(const Hull& opaqueHull) {
    if (opaqueHull.empty()) return;
    // Shrinking only ever leaves out pixels: the least shrinking that leaves only opaque ones
    // is found by halving. Shrunk by hi, nothing is left (so nothing but opaque pixels).
    int lo = 0, hi = (opaqueHull.x1 - opaqueHull.x0) / 2 + 1;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (allOpaque(shrunk(opaqueHull, mid)))
            hi = mid;
        else
            lo = mid + 1;
    }
    const Hull c = shrunk(opaqueHull, hi);
    if (c.x0 <= c.x1 && c.y0 <= c.y1 && c.s0 <= c.s1 && c.d0 <= c.d1) core_ = c;
}

void fill(const Pixels& dst, SDL_Rect r, u32 argb) {
    const int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
    const int x1 = std::min(dst.w, r.x + r.w), y1 = std::min(dst.h, r.y + r.h);
    const u32 a = argb >> 24;
    if (x0 >= x1 || y0 >= y1 || a == 0) return;
    if (a == 255) {
        for (int y = y0; y < y1; ++y)
            std::fill(dst.row(y) + x0, dst.row(y) + x1, argb);
        return;
    }
    // The source's share is the same for every pixel: one multiply per pair of channels.
    const u32 ia = 255 - a;
    const u32 srb = (argb & kLanes) * a + kHalf;
    const u32 sga = (((argb >> 8) & 0xffu) | 0x00ff0000u) * a + kHalf;
#if defined(__SSE2__)
    const auto sa16 = [&](int c) { return static_cast<short>((c * a + 128) & 0xffff); };
    const int sb = argb & 0xff, sg = argb >> 8 & 0xff, sr = argb >> 16 & 0xff;
    const __m128i share =
        _mm_set_epi16(sa16(255), sa16(sr), sa16(sg), sa16(sb), sa16(255), sa16(sr), sa16(sg), sa16(sb));
    const __m128i keep = _mm_set1_epi16(static_cast<short>(ia)), zero = _mm_setzero_si128();
    auto two = [&](__m128i dp) {
        const __m128i t = _mm_add_epi16(share, _mm_mullo_epi16(dp, keep));
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
#endif
    for (int y = y0; y < y1; ++y) {
        u32* p = dst.row(y);
        int x = x0;
#if defined(__SSE2__)
        for (; x + 4 <= x1; x += 4) {
            const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x));
            _mm_storeu_si128(
                reinterpret_cast<__m128i*>(p + x),
                _mm_packus_epi16(two(_mm_unpacklo_epi8(dv, zero)), two(_mm_unpackhi_epi8(dv, zero))));
        }
#endif
        for (; x < x1; ++x) {
            const u32 d = p[x];
            p[x] = over255(srb + (d & kLanes) * ia) | over255(sga + ((d >> 8) & kLanes) * ia) << 8;
        }
    }
}

void blit(const Pixels& dst, int x, int y, const Pixels& src, const Runs& runs, Mod mod) {
    const int sy0 = std::max(0, -y), sy1 = std::min(src.h, dst.h - y);
    const int cx0 = std::max(0, -x), cx1 = std::min(src.w, dst.w - x); // source columns on target
    if (sy0 >= sy1 || cx0 >= cx1 || mod.a == 0) return;
    const bool plain = mod.none();
    for (int sy = sy0; sy < sy1; ++sy) {
        const u32* s = src.row(sy);
        u32* d = dst.row(sy + y) + x;
        for (const Runs::Run* run = runs.begin(sy); run != runs.end(sy); ++run) {
            const int from = std::max(run->x, cx0), to = std::min(run->x + run->len, cx1);
            if (from >= to) continue;
            if (plain && run->opaque) {
                std::memcpy(d + from, s + from, static_cast<size_t>(to - from) * 4);
            } else if (plain) {
                blendSpan(d + from, s + from, to - from);
            } else {
                for (int i = from; i < to; ++i)
                    put(d[i], modulated(s[i], mod));
            }
        }
    }
}

namespace {

// Copies the samples of [x0, x1), all opaque, stepping (fu, fv) along.
void copySamples(u32* row, int x0, int x1, const Pixels& src, std::int64_t& fu, std::int64_t& fv,
                 std::int64_t dfu, std::int64_t dfv) {
    const u32* base = src.data;
    const std::ptrdiff_t pitch = src.pitch;
    int x = x0;
#if defined(__SSE2__)
    // Four samples' offsets at a time: u and v (never negative here) in 32-bit lanes, the
    // whole part of v in the upper half and that of u in the lower, so one multiply-add by
    // (pitch, 1) gives v * pitch + u. Needs every whole part and the pitch below 32768.
    constexpr std::int64_t kStepLimit = std::int64_t{1} << 26;
    if (src.w < 32768 && src.h < 32768 && pitch < 32768 && std::abs(dfu) < kStepLimit &&
        std::abs(dfv) < kStepLimit && x1 - x0 >= 8) {
        auto lanes = [](std::int64_t f, std::int64_t df) {
            return _mm_setr_epi32(static_cast<int>(f), static_cast<int>(f + df), static_cast<int>(f + 2 * df),
                                  static_cast<int>(f + 3 * df));
        };
        __m128i u4 = lanes(fu, dfu), v4 = lanes(fv, dfv);
        const __m128i du4 = _mm_set1_epi32(static_cast<int>(4 * dfu)),
                      dv4 = _mm_set1_epi32(static_cast<int>(4 * dfv));
        const __m128i wholeV = _mm_set1_epi32(static_cast<int>(0xffff0000u));
        const __m128i pitchAndOne = _mm_set1_epi32(static_cast<int>(pitch << 16 | 1));
        alignas(16) std::int32_t at[4];
        for (; x + 4 <= x1; x += 4) {
            const __m128i uv = _mm_or_si128(_mm_and_si128(v4, wholeV), _mm_srli_epi32(u4, 16));
            _mm_store_si128(reinterpret_cast<__m128i*>(at), _mm_madd_epi16(uv, pitchAndOne));
            row[x] = base[at[0]];
            row[x + 1] = base[at[1]];
            row[x + 2] = base[at[2]];
            row[x + 3] = base[at[3]];
            u4 = _mm_add_epi32(u4, du4);
            v4 = _mm_add_epi32(v4, dv4);
        }
        fu += dfu * (x - x0);
        fv += dfv * (x - x0);
    }
#endif
    for (; x < x1; ++x, fu += dfu, fv += dfv)
        row[x] = base[(fv >> 16) * pitch + (fu >> 16)];
}

// One row of a transformed blit, u and v in 16.16 fixed point (no conversion from floating
// point per pixel). [c0, c1) samples only opaque pixels (and is empty when drawn times a mod).
template <bool kPlain>
void sampleRow(u32* row, int x0, int x1, int c0, int c1, const Pixels& src, std::int64_t fu, std::int64_t fv,
               std::int64_t dfu, std::int64_t dfv, Mod mod) {
    const std::int64_t maxU = (static_cast<std::int64_t>(src.w) << 16) - 1;
    const std::int64_t maxV = (static_cast<std::int64_t>(src.h) << 16) - 1;
    const u32* base = src.data;
    const std::ptrdiff_t pitch = src.pitch;
    // The span was found in floating point; in fixed point its ends may stray a hair outside.
    // (u, v) moves in a straight line, so with both ends inside, every pixel between is.
    auto inside = [&](std::int64_t u, std::int64_t v) { return u >= 0 && u <= maxU && v >= 0 && v <= maxV; };
    while (x0 < x1 && !inside(fu, fv)) {
        ++x0;
        fu += dfu;
        fv += dfv;
    }
    while (x1 > x0 && !inside(fu + dfu * (x1 - 1 - x0), fv + dfv * (x1 - 1 - x0)))
        --x1;
    c0 = std::max(c0, x0);
    c1 = std::min(c1, x1);
    if (c0 >= c1) c0 = c1 = x1;
    // Sampled in short batches, then blended as a span: the blend is exact for every alpha,
    // 0 and 255 included, so no pixel needs a branch.
    constexpr int kBatch = 64;
    u32 batch[kBatch];
    auto batched = [&](int x, int to) {
        for (; x < to;) {
            const int n = std::min(kBatch, to - x);
            u32 all = 0xffffffffu, any = 0;
            for (int i = 0; i < n; ++i, fu += dfu, fv += dfv) {
                const u32 s = base[(fv >> 16) * pitch + (fu >> 16)];
                batch[i] = kPlain ? s : modulated(s, mod);
                all &= batch[i];
                any |= batch[i];
            }
            // The inside of a picture is mostly opaque, its corners transparent: whole batches
            // of either are copied or skipped.
            if ((all >> 24) == 0xff)
                std::memcpy(row + x, batch, static_cast<size_t>(n) * 4);
            else if ((any >> 24) != 0)
                blendSpan(row + x, batch, n);
            x += n;
        }
    };
    batched(x0, c0);
    copySamples(row, c0, c1, src, fu, fv, dfu, dfv);
    batched(c1, x1);
}

volatile u32 warmSink; // keeps the reads below

// A turned picture is read across its rows, which the processor's prefetching cannot follow:
// from a cold cache (the first drawing after the loop slept a frame) each sample waits for
// memory. Reading the part of the source the blit will sample once, row by row, first brings
// it in at streaming speed, a few times faster than the misses it saves.
void warm(const Pixels& src, const Affine& m, const Pixels& dst, SDL_Point origin) {
    constexpr long long kSmall = 64 * 1024 / 4; // pixels that stay cached anyway
    if (static_cast<long long>(src.w) * src.h < kSmall || std::abs(m.determinant()) < 1e-12) return;
    const Bounds part =
        m.inverse().mapBounds({static_cast<double>(origin.x), static_cast<double>(origin.y),
                               static_cast<double>(origin.x + dst.w), static_cast<double>(origin.y + dst.h)});
    const int x0 = std::max(0, static_cast<int>(std::floor(part.xMin)));
    const int x1 = std::min(src.w, static_cast<int>(std::ceil(part.xMax)));
    const int y0 = std::max(0, static_cast<int>(std::floor(part.yMin)));
    const int y1 = std::min(src.h, static_cast<int>(std::ceil(part.yMax)));
    u32 sum = 0;
    for (int y = y0; y < y1; ++y) {
        const u32* row = src.row(y);
        for (int x = x0; x < x1; x += 16) // one read per 64-byte line
            sum += row[x];
    }
    warmSink = sum;
}

void drawTransformed(const Pixels& dst, const Pixels& src, const Hull* hull, const Hull* core,
                     const Affine& m, Mod mod, SDL_Point origin) {
    if (mod.a == 0 || src.w <= 0 || src.h <= 0) return;
    const bool plain = mod.none();
    warm(src, m, dst, origin);
    scan(
        dst, origin, src.w, src.h, m,
        [&](u32* row, int x0, int x1, double u, double v, double du, double dv, int skip, int c0, int c1) {
            constexpr double one = 65536.0;
            const std::int64_t dfu = std::llround(du * one), dfv = std::llround(dv * one);
            const std::int64_t fu = std::llround(u * one) + dfu * skip,
                               fv = std::llround(v * one) + dfv * skip;
            if (plain)
                sampleRow<true>(row, x0, x1, c0, c1, src, fu, fv, dfu, dfv, mod);
            else
                sampleRow<false>(row, x0, x1, x1, x1, src, fu, fv, dfu, dfv, mod);
        },
        hull, plain && core && !core->empty() ? core : nullptr);
}

} // namespace

void blitTransformed(const Pixels& dst, const Pixels& src, const Affine& m, Mod mod, SDL_Point origin) {
    drawTransformed(dst, src, nullptr, nullptr, m, mod, origin);
}

void blitTransformed(const Pixels& dst, const Pixels& src, const Hull& hull, const Affine& m, Mod mod,
                     SDL_Point origin) {
    if (hull.empty()) return;
    drawTransformed(dst, src, &hull, nullptr, m, mod, origin);
}

void blitTransformed(const Pixels& dst, const Pixels& src, const Runs& runs, const Affine& m, Mod mod,
                     SDL_Point origin) {
    if (runs.hull().empty()) return;
    drawTransformed(dst, src, &runs.hull(), &runs.core(), m, mod, origin);
}

void fillTransformed(const Pixels& dst, double w, double h, const Affine& m, u32 argb, SDL_Point origin) {
    if ((argb >> 24) == 0) return;
    scan(dst, origin, w, h, m, [&](u32* row, int x0, int x1, double, double, double, double, int, int, int) {
        for (int x = x0; x < x1; ++x)
            put(row[x], argb);
    });
}

void stretch(const Pixels& src, const Pixels& dst, bool smooth) {
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(src.data, src.w, src.h, 32, src.pitch * 4,
                                                           SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormatFrom(dst.data, dst.w, dst.h, 32, dst.pitch * 4,
                                                         SDL_PIXELFORMAT_ARGB8888);
    if (from && to) {
        if (smooth)
            SDL_SoftStretchLinear(from, nullptr, to, nullptr);
        else
            SDL_SoftStretch(from, nullptr, to, nullptr);
    }
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
}

void stretchPart(const Pixels& src, int fullW, int fullH, int ox, int oy, const Pixels& dst, bool smooth) {
    if (src.w <= 0 || src.h <= 0 || fullW <= 0 || fullH <= 0 || dst.w <= 0 || dst.h <= 0) return;
    const double kx = static_cast<double>(src.w) / fullW, ky = static_cast<double>(src.h) / fullH;
    if (!smooth) {
        std::vector<int> col(static_cast<size_t>(dst.w));
        for (int x = 0; x < dst.w; ++x)
            col[static_cast<size_t>(x)] =
                std::clamp(static_cast<int>(std::floor((ox + x + 0.5) * kx)), 0, src.w - 1);
        for (int y = 0; y < dst.h; ++y) {
            const int sy = std::clamp(static_cast<int>(std::floor((oy + y + 0.5) * ky)), 0, src.h - 1);
            const u32* s = src.row(sy);
            u32* d = dst.row(y);
            for (int x = 0; x < dst.w; ++x)
                d[x] = s[col[static_cast<size_t>(x)]];
        }
        return;
    }
    // Each source pixel's centre sits at its own sample point; between two, the weights are in
    // 256ths, channel by channel.
    struct Tap {
        int i0, i1;
        u32 f; // the weight of i1, 0..256
    };
    auto tap = [](double u, int n) {
        u = std::clamp(u, 0.0, static_cast<double>(n - 1));
        const int i0 = static_cast<int>(std::floor(u));
        const int i1 = std::min(i0 + 1, n - 1);
        return Tap{i0, i1, static_cast<u32>(std::lround((u - i0) * 256))};
    };
    std::vector<Tap> cols(static_cast<size_t>(dst.w));
    for (int x = 0; x < dst.w; ++x)
        cols[static_cast<size_t>(x)] = tap((ox + x + 0.5) * kx - 0.5, src.w);
    auto mix = [](u32 a, u32 b, u32 f) {
        const u32 g = 256 - f;
        const u32 rb = ((a & kLanes) * g + (b & kLanes) * f + kHalf) >> 8 & kLanes;
        const u32 ag = (((a >> 8) & kLanes) * g + ((b >> 8) & kLanes) * f + kHalf) >> 8 & kLanes;
        return rb | ag << 8;
    };
    for (int y = 0; y < dst.h; ++y) {
        const Tap r = tap((oy + y + 0.5) * ky - 0.5, src.h);
        const u32* s0 = src.row(r.i0);
        const u32* s1 = src.row(r.i1);
        u32* d = dst.row(y);
        for (int x = 0; x < dst.w; ++x) {
            const Tap& c = cols[static_cast<size_t>(x)];
            d[x] = mix(mix(s0[c.i0], s0[c.i1], c.f), mix(s1[c.i0], s1[c.i1], c.f), r.f);
        }
    }
}

void modulate(const Pixels& p, Mod mod) {
    if (mod.none()) return;
    for (int y = 0; y < p.h; ++y)
        for (u32* q = p.row(y); q != p.row(y) + p.w; ++q)
            *q = modulated(*q, mod);
}

bool isOpaque(const Pixels& p) {
    for (int y = 0; y < p.h; ++y)
        for (const u32* q = p.row(y); q != p.row(y) + p.w; ++q)
            if ((*q >> 24) != 255) return false;
    return true;
}

} // namespace engine::platform::soft

// The software fills and blits against straightforward per-pixel arithmetic.

#include "engine/platform/SoftwareBlit.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

using namespace engine;
using namespace engine::platform;

namespace {

// round((s * a + d * (255 - a)) / 255) per channel; alpha a + d(1 - a).
std::uint32_t reference(std::uint32_t d, std::uint32_t s, int a) {
    auto ch = [&](int shift, int sv) {
        const int dv = static_cast<int>(d >> shift & 0xff);
        return static_cast<std::uint32_t>(std::lround((sv * a + dv * (255 - a)) / 255.0)) << shift;
    };
    return ch(24, 255) | ch(16, static_cast<int>(s >> 16 & 0xff)) | ch(8, static_cast<int>(s >> 8 & 0xff)) |
           ch(0, static_cast<int>(s & 0xff));
}

struct Buffer {
    Buffer(int w, int h, std::uint32_t v) : px(static_cast<size_t>(w * h), v), w(w), h(h) {}
    soft::Pixels view() { return {px.data(), w, h, w}; }
    std::uint32_t at(int x, int y) const { return px[static_cast<size_t>(y * w + x)]; }
    std::vector<std::uint32_t> px;
    int w, h;
};

} // namespace

TEST(SoftwareBlit, BlendsRoundToTheNearestLevelForEveryAlpha) {
    // A row long enough for the four-at-a-time path and its scalar tail, every alpha in it.
    Buffer src(256 + 3, 1, 0), dst(256 + 3, 1, 0);
    for (int a = 0; a < src.w; ++a) {
        src.px[static_cast<size_t>(a)] = static_cast<std::uint32_t>(a % 256) << 24 | 0x00c83214u;
        dst.px[static_cast<size_t>(a)] = 0x80105a9bu;
    }
    const soft::Runs runs(src.view());
    soft::blit(dst.view(), 0, 0, src.view(), runs, {});
    for (int a = 0; a < src.w; ++a)
        ASSERT_EQ(dst.at(a, 0), reference(0x80105a9bu, 0x00c83214u, a % 256)) << "alpha " << a;

    for (int a : {1, 77, 128, 254}) {
        Buffer screen(37, 3, 0xff336699u);
        soft::fill(screen.view(), {2, 1, 30, 5}, static_cast<std::uint32_t>(a) << 24 | 0x00ff8000u);
        EXPECT_EQ(screen.at(2, 1), reference(0xff336699u, 0x00ff8000u, a)) << a;
        EXPECT_EQ(screen.at(31, 2), reference(0xff336699u, 0x00ff8000u, a)) << a;
        EXPECT_EQ(screen.at(1, 1), 0xff336699u);
        EXPECT_EQ(screen.at(32, 1), 0xff336699u);
        EXPECT_EQ(screen.at(5, 0), 0xff336699u);
    }
}

TEST(SoftwareBlit, UprightBlitsCopyBlendAndSkipByRunsAndClip) {
    // Opaque, translucent and transparent runs in one row, drawn partly off every edge.
    Buffer src(6, 2, 0);
    const std::uint32_t row[6] = {0xff0000ffu, 0xff00ff00u, 0x80ff0000u,
                                  0x00ffffffu, 0x00ffffffu, 0xffffffffu};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 6; ++x)
            src.px[static_cast<size_t>(y * 6 + x)] = row[x];
    const soft::Runs runs(src.view());
    EXPECT_FALSE(runs.opaque());
    for (int at : {-2, 0, 3}) {
        Buffer dst(7, 2, 0xff000000u);
        soft::blit(dst.view(), at, 1, src.view(), runs, {});
        for (int x = 0; x < 7; ++x) {
            const int sx = x - at;
            const std::uint32_t want = sx < 0 || sx >= 6
                                           ? 0xff000000u
                                           : reference(0xff000000u, row[sx], static_cast<int>(row[sx] >> 24));
            EXPECT_EQ(dst.at(x, 1), want) << at << " " << x;
            EXPECT_EQ(dst.at(x, 0), 0xff000000u);
        }
    }
}

// A transformed blit draws exactly the pixels whose centres map inside the source, each the
// source pixel under its centre: at many turns, scales, flips and sub-pixel offsets, and
// hanging off the target's edges (where a stray read would be caught by the sanitizers).
TEST(SoftwareBlit, TransformedBlitsDrawEveryPixelWhoseCentreFallsInside) {
    Buffer src(5, 3, 0);
    for (int i = 0; i < 15; ++i)
        src.px[static_cast<size_t>(i)] = 0xff000000u | static_cast<std::uint32_t>(i + 1);
    struct Case {
        double angle, sx, sy, tx, ty;
    };
    const Case cases[] = {{0, 1, 1, 3.25, 4.5},   {30, 2, 2, 10.5, 2},   {90, 1.5, 3, 12, 3.3},
                          {-45, 3, 1, 2, 9.7},    {180, 2, 2, 14.1, 12}, {200, 4, 4, 0.3, -3},
                          {10, 1, -2, 18.2, 5.5}, {0, -2, 1, 6.6, 6.6},  {73, 7, 7, 22, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        const Affine m =
            Affine::translate(c.tx, c.ty) * Affine::rotateDegrees(c.angle) * Affine::scale(c.sx, c.sy);
        Buffer dst(20, 16, 0xff000000u);
        soft::blitTransformed(dst.view(), src.view(), m, {});
        const Affine inv = m.inverse();
        int wrong = 0;
        for (int y = 0; y < dst.h; ++y)
            for (int x = 0; x < dst.w; ++x) {
                const Vec2 p = inv.apply({x + 0.5, y + 0.5});
                const bool in = p.x >= 0 && p.x < 5 && p.y >= 0 && p.y < 3;
                const std::uint32_t got = dst.at(x, y);
                if (!in) {
                    wrong += got != 0xff000000u;
                    continue;
                }
                // Right on a source pixel's border, either neighbour will do.
                const auto near = [&](double v, int i) {
                    return std::abs(v - std::floor(v)) < 1e-3 || std::floor(v) == i;
                };
                const int u = static_cast<int>(got & 0xff) - 1;
                wrong += u < 0 || !near(p.x, u % 5) || !near(p.y, u / 5);
            }
        EXPECT_EQ(wrong, 0);
    }
}

// A disc with a soft rim in a square of transparent corners, its inside opaque and noisy, in a
// buffer wider than the picture: the runs' core (copied without blending) must give what
// blending every sample gives, at any turn and scale, through the core's whole edge.
TEST(SoftwareBlit, TurnedBlitsCopyingTheOpaqueCoreDrawWhatBlendingGives) {
    const int n = 90, pitch = 97;
    std::vector<std::uint32_t> px(static_cast<size_t>(pitch * n), 0);
    std::uint32_t noise = 1;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const double r = std::hypot(x + 0.5 - n / 2.0, y + 0.5 - n / 2.0);
            const std::uint32_t a = r < 40   ? 255
                                    : r < 44 ? static_cast<std::uint32_t>(255 * (44 - r) / 4)
                                             : 0;
            px[static_cast<size_t>(y * pitch + x)] = a << 24 | (noise >> 8 & 0xffffff);
        }
    const soft::Pixels src{px.data(), n, n, pitch};
    const soft::Runs runs(src);
    const soft::Hull& core = runs.core();
    ASSERT_FALSE(core.empty());
    EXPECT_LE(core.x1 - core.x0, 80);
    for (int y = core.y0; y <= core.y1; ++y)
        for (int x = core.x0; x <= core.x1; ++x)
            if (x + y >= core.s0 && x + y <= core.s1 && x - y >= core.d0 && x - y <= core.d1) {
                ASSERT_EQ(px[static_cast<size_t>(y * pitch + x)] >> 24, 255u) << x << ", " << y;
            }

    struct Case {
        double angle, scale;
        soft::Mod mod;
    };
    const Case cases[] = {{0, 1, {}},       {7, 1, {}},     {45, 1, {}},    {90, 1, {}},
                          {133.3, 1.7, {}}, {-20, 0.6, {}}, {301, 2.5, {}}, {63, 1, {255, 128, 255, 200}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        const Affine m = Affine::translate(100.3, 99.6) * Affine::rotateDegrees(c.angle) *
                         Affine::scale(c.scale, c.scale) * Affine::translate(-n / 2.0, -n / 2.0);
        Buffer blended(200, 200, 0xff336699u), copied(200, 200, 0xff336699u);
        soft::blitTransformed(blended.view(), src, runs.hull(), m, c.mod);
        soft::blitTransformed(copied.view(), src, runs, m, c.mod);
        int off = 0;
        for (size_t i = 0; i < blended.px.size(); ++i)
            off += blended.px[i] != copied.px[i];
        EXPECT_EQ(off, 0);
    }
}

// Checks the prize pictures as the gallery and the win popup use them: every toy sits inside its
// square, fills a good part of it, differs from every other toy, and has a blank that keeps its
// outline while hiding its colours.
#include "prizes.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kPrizes = 98;
constexpr int kPx = 128;

struct Image {
    std::vector<std::uint32_t> px; // premultiplied ARGB, row by row
    int alpha(int i) const { return px[i] >> 24; }
};

Image render(int number, bool blank, int size = kPx) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(s);
    if (blank) {
        artgen::drawPrizeBlank(cr, number, size);
    } else {
        artgen::drawPrize(cr, number, size);
    }
    cairo_destroy(cr);
    cairo_surface_flush(s);
    Image img;
    const auto* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < size; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        img.px.insert(img.px.end(), row, row + size);
    }
    cairo_surface_destroy(s);
    return img;
}

TEST(Prizes, PixelSizeIsCrispAtPopupSize) {
    EXPECT_GE(artgen::prizePixelSize(), 250);
}

TEST(Prizes, EveryPictureFitsItsSquareAndFillsIt) {
    for (int n = 1; n <= kPrizes; ++n) {
        for (bool blank : {false, true}) {
            const Image img = render(n, blank);
            int opaque = 0, edge = 0;
            for (int y = 0; y < kPx; ++y) {
                for (int x = 0; x < kPx; ++x) {
                    const int a = img.alpha(y * kPx + x);
                    opaque += a > 128;
                    if ((x == 0 || y == 0 || x == kPx - 1 || y == kPx - 1) && a > 0) ++edge;
                }
            }
            const double cover = double(opaque) / (kPx * kPx);
            EXPECT_EQ(edge, 0) << "prize " << n << (blank ? " blank" : "") << " touches the border";
            EXPECT_GT(cover, 0.25) << "prize " << n << (blank ? " blank" : "");
            EXPECT_LT(cover, 0.9) << "prize " << n << (blank ? " blank" : "");
        }
    }
}

TEST(Prizes, BlankKeepsTheOutlineAndHidesTheColours) {
    for (int n = 1; n <= kPrizes; ++n) {
        const Image toy = render(n, false), blank = render(n, true);
        int differ = 0, inside = 0;
        for (std::size_t i = 0; i < toy.px.size(); ++i) {
            const bool a = toy.alpha(i) > 128, b = blank.alpha(i) > 128;
            differ += a != b;
            inside += a;
            const std::uint32_t p = blank.px[i];
            const int al = p >> 24;
            if (al < 32) continue;
            // Un-premultiply and require a grey-blue: blue strongest, little saturation.
            const int r = ((p >> 16) & 0xff) * 255 / al, g = ((p >> 8) & 0xff) * 255 / al,
                      bl = (p & 0xff) * 255 / al;
            const int hi = std::max({r, g, bl}), lo = std::min({r, g, bl});
            ASSERT_TRUE(bl >= r && bl + 2 >= g && hi - lo <= 0.4 * hi)
                << "prize " << n << " blank shows colour " << r << "," << g << "," << bl;
        }
        EXPECT_LT(double(differ) / inside, 0.03) << "prize " << n << " blank does not match its outline";
    }
}

TEST(Prizes, NoTwoToysLookAlike) {
    // Compare small thumbnails: the gallery shows the toys at 110 units.
    constexpr int kThumb = 24;
    std::vector<Image> thumbs;
    for (int n = 1; n <= kPrizes; ++n)
        thumbs.push_back(render(n, false, kThumb));
    // Mean channel difference over the pixels that either toy covers, so that slim toys count
    // as much as round ones.
    auto distance = [&](const Image& a, const Image& b) {
        long sum = 0, covered = 0;
        for (std::size_t i = 0; i < a.px.size(); ++i) {
            if (a.alpha(i) == 0 && b.alpha(i) == 0) continue;
            ++covered;
            for (int sh = 0; sh < 32; sh += 8)
                sum += std::abs(int((a.px[i] >> sh) & 0xff) - int((b.px[i] >> sh) & 0xff));
        }
        return double(sum) / (covered * 4);
    };
    for (int a = 0; a < kPrizes; ++a)
        for (int b = a + 1; b < kPrizes; ++b)
            EXPECT_GT(distance(thumbs[a], thumbs[b]), 10.0) << "prizes " << a + 1 << " and " << b + 1;
}

TEST(Prizes, NumbersOutsideTheCollectionDrawNothing) {
    for (int n : {0, -1, kPrizes + 1}) {
        for (bool blank : {false, true}) {
            const Image img = render(n, blank, 16);
            EXPECT_TRUE(std::all_of(img.px.begin(), img.px.end(), [](std::uint32_t p) { return p == 0; }))
                << n;
        }
    }
}

} // namespace

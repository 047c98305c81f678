// Prize eggs: the foil-wrapped egg of each kind, its two unwrapping pictures, and the chocolate
// egg with the three pieces it cracks into.
//
// Every picture is drawn in the coordinates of the whole egg (its centre at the origin, in pixels
// of the 357 x 455 picture) and shifted by the offset at which the win popup places it, so that
// the pieces line up with the whole egg when shown together.
#include "egg_art.hpp"
#include "art.hpp"
#include "style.hpp"

#include "config/sharedGeometry.hpp"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace artgen {

namespace {
namespace geo = game::geometry;

// The foil leaves 10.5 px free at the sides and 7.5 px above and below, enough for the outer half
// of its 9 px outline. The chocolate egg is 9 px narrower on each side, so the wrapped egg hides
// it completely.
constexpr double kFoilW = 336, kFoilH = 440; // foil egg inside the 357 x 455 picture
constexpr double kChocW = 318, kChocH = 424; // the chocolate egg is a little smaller
const Rgb kChocolate = hex(0x7a4524);

// All that tells one foil from another. It is a small value, copied into the drawing closures, and
// `pattern` selects the case in foilPattern().
struct FoilLook {
    Rgb base;
    Rgb accent;
    int pattern; // 0 dots, 1 star, 2 zigzag, 3 stripes, 4 hearts, 5 stars, 6 rainbow, 7 band+dots, 8 sparkles
};

// Kinds are matched by their full name. A name not listed here falls through to the silver sparkle
// look without any error, so a new kind needs a line of its own.
FoilLook lookFor(std::string_view kind) {
    if (kind == "egg_blue") return {hex(0x3a8ef0), kWhite, 0};
    if (kind == "egg_gold") return {hex(0xffc21f), hex(0xfff1a0), 1};
    if (kind == "egg_green") return {hex(0x4ccf4a), kYellow, 2};
    if (kind == "egg_orange") return {hex(0xff8a1f), hex(0xffe07a), 3};
    if (kind == "egg_pink") return {hex(0xff6fb5), kWhite, 4};
    if (kind == "egg_purple") return {hex(0x9a5cf0), kYellow, 5};
    if (kind == "egg_rainbow") return {hex(0xffffff), kWhite, 6};
    if (kind == "egg_red") return {hex(0xf0413c), kWhite, 7};
    return {hex(0xd2d9e6), kWhite, 8}; // egg_sparkle
}

// Offset, in picture pixels of the whole egg, at which a piece drawn at `offsetUnits` sits.
geo::Point pixelOffset(geo::Point offsetUnits) {
    // The geometry header gives offsets in the popup's units, where the egg is shown at
    // kWinEggScale. Dividing undoes that scale: at 0.5, an offset of 30 units is 60 picture
    // pixels.
    return {offsetUnits.x / geo::kWinEggScale, offsetUnits.y / geo::kWinEggScale};
}

void foilPath(cairo_t* cr) {
    eggPath(cr, 0, 0, kFoilW, kFoilH);
}
void chocPath(cairo_t* cr) {
    eggPath(cr, 0, 0, kChocW, kChocH);
}

// Pattern printed on the foil, in egg coordinates; the caller clips to the egg.
void foilPattern(cairo_t* cr, const FoilLook& look) {
    // Patterns are laid out for the whole egg and mostly run past its edge, so the caller's clip
    // is needed to trim them. The full egg and both unwrapping pictures call this with the same
    // look; fixed seeds and egg coordinates keep the print in the same place in each, so it stays
    // aligned when the pieces are shown over one another.
    const double hw = kFoilW / 2, hh = kFoilH / 2;
    switch (look.pattern) {
    case 0:
    case 7:
        for (int r = -5; r <= 5; ++r)
            for (int c = -4; c <= 4; ++c) {
                // Odd rows shift by half a column to stagger the dots. For negative odd rows r % 2
                // is -1, which still counts as true, so rows above the middle shift as well.
                const double x = c * 70 + (r % 2 ? 35 : 0), y = r * 46;
                // Drops the rows at y -46, 0 and 46 to make room for the band. The nearest dots
                // left are at 92 with a radius of 13, well clear of the band's edge at 32.
                if (look.pattern == 7 && std::fabs(y) < 50) continue;
                cairo_new_path(cr);
                cairo_arc(cr, x, y, 13, 0, 2 * kPi);
                setColor(cr, look.accent, 0.85);
                cairo_fill(cr);
            }
        if (look.pattern == 7) {
            cairo_new_path(cr);
            cairo_rectangle(cr, -hw, -32, kFoilW, 64);
            setColor(cr, kYellow);
            cairo_fill_preserve(cr);
            setColor(cr, kInk);
            cairo_set_line_width(cr, 6);
            cairo_stroke(cr);
        }
        break;
    case 1:
    case 5: {
        // One large star just below the middle, or nine small ones scattered from a fixed seed, so
        // every run puts them in the same places.
        const int n = look.pattern == 1 ? 1 : 9;
        Rng rng(look.pattern == 1 ? 11 : 12);
        for (int i = 0; i < n; ++i) {
            const double x = n == 1 ? 0 : rng.uniform(-hw * 0.7, hw * 0.7);
            const double y = n == 1 ? 20 : rng.uniform(-hh * 0.75, hh * 0.8);
            const double s = n == 1 ? 95 : rng.uniform(24, 40);
            const PathFn st = [&](cairo_t* c) { starPath(c, x, y, s, s * 0.45, 5, rng.uniform(-15, 15)); };
            fillGradient(cr, st, look.accent, 0.3, 0.05);
            outline(cr, st, 5);
        }
        break;
    }
    case 2:
        for (int b = -2; b <= 2; ++b) {
            cairo_new_path(cr);
            const double y0 = b * 85;
            for (int i = 0; i <= 12; ++i)
                cairo_line_to(cr, -hw + i * kFoilW / 12, y0 + ((i % 2) ? -22 : 22));
            setColor(cr, kInk);
            cairo_set_line_width(cr, 26);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
            // The same path is stroked twice, 26 px wide in ink and then 16 px in the accent
            // colour, which leaves a 5 px ink border on either side.
            cairo_stroke_preserve(cr);
            setColor(cr, look.accent);
            cairo_set_line_width(cr, 16);
            cairo_stroke(cr);
        }
        break;
    case 3:
        // Stripes shift 400 px sideways from top to bottom, so many more are needed than the
        // foil's width suggests. With i up to 8 they still reach x 280 at the top, and with i down
        // to -8 they reach -280 at the bottom, both past the foil's edge at 168.
        for (int i = -8; i <= 8; ++i) {
            cairo_new_path(cr);
            cairo_move_to(cr, i * 60 - 200, -hh - 20);
            cairo_line_to(cr, i * 60 + 200, hh + 20);
            setColor(cr, look.accent, 0.8);
            cairo_set_line_width(cr, 22);
            cairo_stroke(cr);
        }
        break;
    case 4:
        for (int r = -4; r <= 4; ++r)
            for (int c = -3; c <= 3; ++c) {
                // Staggered like the dots: odd rows move by 45, half of the 90 px column spacing.
                const double x = c * 90 + (r % 2 ? 45 : 0), y = r * 58;
                const PathFn hp = [&](cairo_t* cc) { heartPath(cc, x, y, 34); };
                fillGradient(cr, hp, look.accent, 0.2, 0.05);
            }
        break;
    case 6: {
        const Rgb bands[] = {kRed, kOrange, kYellow, kGreen, kBlue, kPurple};
        for (int i = 0; i < 6; ++i) {
            cairo_new_path(cr);
            // Each band is a sixth of the height, about 73.3 px, plus 1 px that the next band
            // paints over. Without that overlap, antialiasing at the fractional edges could show a
            // thin seam of the base colour.
            cairo_rectangle(cr, -hw, -hh + i * kFoilH / 6, kFoilW, kFoilH / 6 + 1);
            setColor(cr, bands[i]);
            cairo_fill(cr);
        }
        break;
    }
    default: {
        // Sparkles take their colours in turn from a list of their own instead of the accent, and
        // the fixed seed repeats the same scatter on every run.
        Rng rng(21);
        const Rgb cs[] = {kPink, kBlue, kYellow, kPurple, kTeal};
        for (int i = 0; i < 26; ++i) {
            const double x = rng.uniform(-hw, hw), y = rng.uniform(-hh, hh), s = rng.uniform(10, 26);
            const PathFn sp = [&](cairo_t* c) { starPath(c, x, y, s, s * 0.25, 4, 0); };
            cairo_new_path(cr);
            sp(cr);
            setColor(cr, cs[i % 5]);
            cairo_fill(cr);
        }
        break;
    }
    }
}

// Crinkles and shine of the foil, over the pattern.
void foilShine(cairo_t* cr) {
    // A fixed seed gives all foils the same creases, and lets the first unwrapping picture match
    // the full egg.
    Rng rng(5);
    for (int i = 0; i < 22; ++i) {
        const double x = rng.uniform(-150, 150), y = rng.uniform(-190, 190);
        const double a = rng.uniform(0, kPi), l = rng.uniform(18, 40);
        cairo_new_path(cr);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + l * std::cos(a), y + l * std::sin(a));
        // Each crease ends in a 10 px hook, turned by 1.2 radians (about 69 degrees), so it looks
        // like a fold and not a scratch. Ink and white alternate to suggest dark and bright folds.
        cairo_line_to(cr, x + l * std::cos(a) + 10 * std::cos(a + 1.2),
                      y + l * std::sin(a) + 10 * std::sin(a + 1.2));
        setColor(cr, i % 2 ? kWhite : kInk, i % 2 ? 0.45 : 0.18);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    // Round shading so the egg looks solid.
    cairo_pattern_t* g = cairo_pattern_create_radial(-60, -90, 20, 0, 0, 260);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(g, 0.35, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(g, 0.8, 0, 0, 0, 0.1);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0.35);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    // Cairo's set_source takes its own reference, so this only gives up ours.
    cairo_pattern_destroy(g);
}

// The wrapped egg, centred on the origin; `clip` (if set) limits the foil to a region.
void foilEgg(cairo_t* cr, const FoilLook& look, const PathFn& clip) {
    // Two nested states are at work: the outer one holds the optional region, the inner one adds
    // the egg's shape for gradient, pattern and shine. The origin must already be at the egg's
    // centre.
    cairo_save(cr);
    if (clip) {
        cairo_new_path(cr);
        clip(cr);
        cairo_clip(cr);
    }
    const PathFn egg = [](cairo_t* c) { foilPath(c); };
    cairo_save(cr);
    cairo_new_path(cr);
    foilPath(cr);
    cairo_clip(cr);
    const Rgb b = look.base;
    cairo_pattern_t* g = cairo_pattern_create_linear(0, -kFoilH / 2, 0, kFoilH / 2);
    const Rgb t = b.lighter(0.3), d = b.darker(0.2);
    cairo_pattern_add_color_stop_rgb(g, 0, t.r, t.g, t.b);
    cairo_pattern_add_color_stop_rgb(g, 1, d.r, d.g, d.b);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    foilPattern(cr, look);
    foilShine(cr);
    cairo_restore(cr);
    // Stroked after the inner restore, so the egg's own clip does not cut off the outer half of
    // the line, but still within the region, so no outline appears where foil has been torn away.
    outline(cr, egg, 9);
    cairo_restore(cr);
}

// The chocolate egg (or a region of it), centred on the origin.
void chocolateEgg(cairo_t* cr, const PathFn& clip, const std::vector<geo::Point>& edge) {
    // Built like foilEgg(): `clip` limits the drawing to one piece, and an empty function means
    // the whole egg. `edge` is the broken line to draw and should follow the border of that
    // region; when empty, no break is drawn.
    cairo_save(cr);
    if (clip) {
        cairo_new_path(cr);
        clip(cr);
        cairo_clip(cr);
    }
    cairo_save(cr);
    cairo_new_path(cr);
    chocPath(cr);
    cairo_clip(cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(-50, -80, 10, 0, 0, 250);
    const Rgb hi = kChocolate.lighter(0.35), lo = kChocolate.darker(0.35);
    cairo_pattern_add_color_stop_rgb(g, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(g, 0.5, kChocolate.r, kChocolate.g, kChocolate.b);
    cairo_pattern_add_color_stop_rgb(g, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    // Piped swirl of milk chocolate.
    cairo_new_path(cr);
    // The wave stays between y 104 and 136, below the crack's lowest point at 36, so it shows on
    // the whole egg and the bottom piece while the clip removes it from the two top pieces.
    for (int i = 0; i <= 24; ++i)
        cairo_line_to(cr, -170 + i * 340 / 24.0, 120 + 16 * std::sin(i * 1.1));
    setColor(cr, hex(0xc98a5a), 0.8);
    cairo_set_line_width(cr, 12);
    cairo_stroke(cr);
    // Glossy highlight.
    cairo_save(cr);
    // A circle of radius 26, stretched to about 114 px in height and tilted so that its top leans
    // left. The transform is undone before the fill, but the path keeps its shape.
    cairo_translate(cr, -70, -110);
    cairo_rotate(cr, -0.5);
    cairo_scale(cr, 1, 2.2);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 26, 0, 2 * kPi);
    cairo_restore(cr);
    setColor(cr, kWhite, 0.45);
    cairo_fill(cr);
    // Broken edge: dark line with a lighter inner rim.
    if (!edge.empty()) {
        // The region's clip runs along this same line, so a piece shows only its own half of the
        // stroke: 2 px of light rim, then 4 px of ink. The neighbouring piece shows the other
        // half.
        cairo_new_path(cr);
        for (const auto& p : edge)
            cairo_line_to(cr, p.x, p.y);
        setColor(cr, kInk);
        cairo_set_line_width(cr, 12);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
        setColor(cr, hex(0xb9764a));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    const PathFn egg = [](cairo_t* c) { chocPath(c); };
    outline(cr, egg, 9);
    cairo_restore(cr);
}

// The crack around the middle, from left to right, and the split between the two top pieces,
// from the crack up past the top.
std::vector<geo::Point> crackLine() {
    std::vector<geo::Point> p;
    for (int i = 0; i <= 10; ++i)
        p.push_back({-190 + i * 38.0, 20.0 + ((i % 2) ? -16 : 16)});
    return p;
}
// Nine points from (18, 20) up to (18, -236), with x swinging between 18 and -6. The last one lies
// above the egg's top at -212, so the cut goes right through.
std::vector<geo::Point> splitLine() {
    std::vector<geo::Point> p;
    for (int i = 0; i <= 8; ++i)
        p.push_back({6.0 + ((i % 2) ? -12 : 12), 20 - i * 32.0});
    return p;
}

// Region above (top == true) or below the crack.
PathFn crackRegion(bool top) {
    // The closure keeps its own copy of `top`, since it outlives this call. The far corners at 400
    // px lie beyond the egg, so only the crack itself cuts into the picture.
    return [top](cairo_t* cr) {
        const auto c = crackLine();
        cairo_move_to(cr, c.front().x, top ? -400 : 400);
        for (const auto& p : c)
            cairo_line_to(cr, p.x, p.y);
        cairo_line_to(cr, c.back().x, top ? -400 : 400);
        cairo_close_path(cr);
    };
}

// Region above the crack, right (right == true) or left of the split.
PathFn topPieceRegion(bool right) {
    return [right](cairo_t* cr) {
        const auto c = crackLine();
        const auto s = splitLine();
        // Walk the crack from the outer edge to the split, then up the split, then round the top.
        auto crackY = [&](double x) {
            for (std::size_t i = 0; i + 1 < c.size(); ++i)
                if (x >= c[i].x && x <= c[i + 1].x) {
                    const double t = (x - c[i].x) / (c[i + 1].x - c[i].x);
                    return c[i].y + t * (c[i + 1].y - c[i].y);
                }
            return 20.0;
        };
        const double xs = s.front().x;
        if (right) {
            // The outline goes from the split outwards along the crack, over the far corner and
            // back down the split, which is why the split is read in reverse. The corner at (400,
            // -400) keeps the connecting lines clear of the egg.
            cairo_move_to(cr, xs, crackY(xs));
            for (const auto& p : c)
                if (p.x > xs) cairo_line_to(cr, p.x, p.y);
            cairo_line_to(cr, 400, -400);
            for (auto it = s.rbegin(); it != s.rend(); ++it)
                cairo_line_to(cr, it->x, it->y);
        } else {
            cairo_move_to(cr, xs, crackY(xs));
            // Mirror of the other branch: here the crack is read from right to left, so that it
            // also leads away from the split.
            for (auto it = c.rbegin(); it != c.rend(); ++it)
                if (it->x < xs) cairo_line_to(cr, it->x, it->y);
            cairo_line_to(cr, -400, -400);
            for (auto it = s.rbegin(); it != s.rend(); ++it)
                cairo_line_to(cr, it->x, it->y);
        }
        cairo_close_path(cr);
    };
}

// Torn top edge of the first unwrapping picture.
std::vector<geo::Point> tearLine() {
    std::vector<geo::Point> p;
    for (int i = 0; i <= 12; ++i)
        p.push_back({-190 + i * 380 / 12.0, -120.0 + ((i % 2) ? -22 : 14) + 6 * std::sin(i)});
    return p;
}

void drawFull(cairo_t* cr, double w, double h, const FoilLook& look) {
    cairo_translate(cr, w / 2, h / 2);
    foilEgg(cr, look, nullptr);
}

// Foil with its top torn off: the part of the egg below tearLine(), a dark torn edge and two
// flaps.
void drawFoil1(cairo_t* cr, double w, double h, const FoilLook& look) {
    // Picture centre sits at the foil offset from the egg centre.
    const geo::Point o = pixelOffset(geo::kEggFoil1Offset);
    // Puts the egg's centre at the origin. If the piece sits 40 px below that centre, the centre
    // has to lie 40 px above the middle of this picture.
    cairo_translate(cr, w / 2 - o.x, h / 2 - o.y);
    const auto tear = tearLine();
    const PathFn below = [&](cairo_t* c) {
        cairo_move_to(c, tear.front().x, 400);
        for (const auto& p : tear)
            cairo_line_to(c, p.x, p.y);
        cairo_line_to(c, tear.back().x, 400);
        cairo_close_path(c);
    };
    // Nothing is painted above the tear, which leaves that part free for the chocolate egg.
    foilEgg(cr, look, below);
    // The torn edge, clipped to the egg.
    cairo_save(cr);
    cairo_new_path(cr);
    foilPath(cr);
    cairo_clip(cr);
    cairo_new_path(cr);
    for (const auto& p : tear)
        cairo_line_to(cr, p.x, p.y);
    setColor(cr, kInk);
    cairo_set_line_width(cr, 10);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
    // Two flaps of foil curling outwards, silver on their inner side.
    for (int side = -1; side <= 1; side += 2) {
        const PathFn flap = [&](cairo_t* c) {
            cairo_move_to(c, side * 62, -128);
            cairo_curve_to(c, side * 90, -168, side * 125, -172, side * 150, -160);
            cairo_curve_to(c, side * 140, -140, side * 130, -122, side * 122, -108);
            cairo_close_path(c);
        };
        cartoonShape(cr, flap, hex(0xe4e9f2), 6, true, false);
    }
}

// The foil fallen to the bottom does not follow the egg's shape, so this cannot go through
// foilEgg(); it clips gradient and pattern to the outline of the heap instead. The order is back
// rim, shadow, front, folds, outline.
void drawFoil2(cairo_t* cr, double w, double h, const FoilLook& look) {
    const geo::Point o = pixelOffset(geo::kEggFoil2Offset);
    cairo_translate(cr, w / 2 - o.x, h / 2 - o.y);
    // Crumpled foil pooled round the bottom of the egg: its inner (silver) side shows behind the rim.
    const double top = 70, bottom = 228, left = -200, right = 220;
    const PathFn back = [&](cairo_t* c) {
        cairo_move_to(c, left + 20, top + 20);
        cairo_curve_to(c, -60, top - 40, 80, top - 40, right - 20, top + 20);
        cairo_line_to(c, right - 40, top + 60);
        cairo_line_to(c, left + 40, top + 60);
        cairo_close_path(c);
    };
    cartoonShape(cr, back, hex(0xdfe5ee), 6, false, false);
    const PathFn front = [&](cairo_t* c) {
        cairo_move_to(c, left, top + 10);
        // Fourteen steps of 30 px make the ragged upper edge from left to right. The curves after
        // it run down the right side, along the bottom and up to the starting point, closing the
        // shape.
        for (int i = 1; i <= 14; ++i) {
            const double x = left + i * (right - left) / 14.0;
            cairo_line_to(c, x, top + 30 + ((i % 2) ? -26 : 18) + 8 * std::sin(i * 2.1));
        }
        cairo_curve_to(c, right + 10, top + 80, right - 10, bottom - 30, right - 60, bottom - 8);
        cairo_curve_to(c, 100, bottom + 2, -100, bottom + 2, left + 50, bottom - 8);
        cairo_curve_to(c, left, bottom - 30, left - 10, top + 80, left, top + 10);
        cairo_close_path(c);
    };
    // Has to come before the clip below, because the shadow falls outside the front shape.
    softShadow(cr, front, 3, 7, 0.2);
    cairo_save(cr);
    cairo_new_path(cr);
    front(cr);
    cairo_clip(cr);
    const Rgb b = look.base;
    // The gradient spans only the heap, y 70 to 228, so it gets the full range from light to dark
    // in that short height.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, bottom);
    const Rgb t = b.lighter(0.3), d = b.darker(0.25);
    cairo_pattern_add_color_stop_rgb(g, 0, t.r, t.g, t.b);
    cairo_pattern_add_color_stop_rgb(g, 1, d.r, d.g, d.b);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    foilPattern(cr, look);
    // Folds.
    for (int i = 0; i < 9; ++i) {
        // Nine folds, 45 px apart from x -170 to 190, in ink and white by turns like the creases
        // in foilShine().
        const double x = left + 30 + i * 45;
        cairo_new_path(cr);
        cairo_move_to(cr, x, top + 40);
        cairo_curve_to(cr, x + 15, top + 80, x - 12, top + 120, x + 6, bottom);
        setColor(cr, i % 2 ? kWhite : kInk, i % 2 ? 0.45 : 0.25);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    outline(cr, front, 8);
}

void drawChocolateFull(cairo_t* cr, double w, double h) {
    cairo_translate(cr, w / 2, h / 2);
    chocolateEgg(cr, nullptr, {});
}

void drawChocolateBottom(cairo_t* cr, double w, double h) {
    const geo::Point o = pixelOffset(geo::kChocolatePiece1Offset);
    cairo_translate(cr, w / 2 - o.x, h / 2 - o.y);
    // Inside of the shell, seen once the top has come off.
    cairo_save(cr);
    cairo_new_path(cr);
    chocPath(cr);
    cairo_clip(cr);
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, 0, 14);
    cairo_scale(cr, 1, 0.3);
    cairo_arc(cr, 0, 0, kChocW / 2 - 14, 0, 2 * kPi);
    cairo_restore(cr);
    setColor(cr, kChocolate.darker(0.55));
    cairo_fill(cr);
    cairo_restore(cr);
    chocolateEgg(cr, crackRegion(false), crackLine());
}

// Draws the right piece (piece 2) or the left one (piece 3); the flag has to choose the offset and
// the region together, or the piece would land in the wrong place.
void drawChocolateTop(cairo_t* cr, double w, double h, bool right) {
    const geo::Point o = pixelOffset(right ? geo::kChocolatePiece2Offset : geo::kChocolatePiece3Offset);
    cairo_translate(cr, w / 2 - o.x, h / 2 - o.y);
    const auto split = splitLine();
    // The crack edge comes with the piece; the split edge is stroked on top, inside the piece.
    chocolateEgg(cr, topPieceRegion(right), crackLine());
    // chocolateEgg() takes just one edge, so the split gets its own stroke. The second clip is
    // intersected with the first, which confines the line to this piece and to the egg, and half
    // of its 12 px width shows.
    cairo_save(cr);
    cairo_new_path(cr);
    topPieceRegion(right)(cr);
    cairo_clip(cr);
    cairo_new_path(cr);
    chocPath(cr);
    cairo_clip(cr);
    cairo_new_path(cr);
    for (const auto& p : split)
        cairo_line_to(cr, p.x, p.y);
    setColor(cr, kInk);
    cairo_set_line_width(cr, 12);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
}
} // namespace

// Entry point for drawing a wrapped egg inside another picture. It does no placing of its own: the
// caller first moves the origin to the egg's centre and sets the scale, with the foil measuring
// 336 x 440 units.
void drawFoilEgg(cairo_t* cr, std::string_view kind) {
    foilEgg(cr, lookFor(kind), nullptr);
}

// Registers three pictures for every kind, then one set of chocolate pictures that all kinds
// share. Each closure holds its own copy of the look, because the loop's variables are gone by the
// time the pictures are drawn.
void addEggArt(std::vector<Picture>& out) {
    const std::string dir = "assets/images/eggs/";
    for (std::string_view kindView : geo::kEggKinds) {
        const std::string kind(kindView);
        const FoilLook look = lookFor(kind);
        out.push_back({dir + kind + "_full.png", geo::kEggFullSize.width, geo::kEggFullSize.height, 1,
                       [look](cairo_t* cr, double w, double h) { drawFull(cr, w, h, look); }});
        out.push_back({dir + kind + "_foil1.png", geo::kEggFoil1Size.width, geo::kEggFoil1Size.height, 1,
                       [look](cairo_t* cr, double w, double h) { drawFoil1(cr, w, h, look); }});
        out.push_back({dir + kind + "_foil2.png", geo::kEggFoil2Size.width, geo::kEggFoil2Size.height, 1,
                       [look](cairo_t* cr, double w, double h) { drawFoil2(cr, w, h, look); }});
    }
    out.push_back({dir + "egg_chocolate_full.png", geo::kChocolateFullSize.width,
                   geo::kChocolateFullSize.height, 1, drawChocolateFull});
    out.push_back({dir + "egg_chocolate1.png", geo::kChocolatePiece1Size.width,
                   geo::kChocolatePiece1Size.height, 1, drawChocolateBottom});
    // Pieces 2 and 3 differ only in the flag, true for the right and false for the left. It has to
    // agree with the offsets chosen in drawChocolateTop().
    out.push_back({dir + "egg_chocolate2.png", geo::kChocolatePiece2Size.width,
                   geo::kChocolatePiece2Size.height, 1,
                   [](cairo_t* cr, double w, double h) { drawChocolateTop(cr, w, h, true); }});
    out.push_back({dir + "egg_chocolate3.png", geo::kChocolatePiece3Size.width,
                   geo::kChocolatePiece3Size.height, 1,
                   [](cairo_t* cr, double w, double h) { drawChocolateTop(cr, w, h, false); }});
}

} // namespace artgen

// Map board: five themed backgrounds, each with a winding road through its board spaces, and the
// player token.
#include "art.hpp"
#include "style.hpp"

#include "config/sharedGeometry.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace artgen {

namespace {
namespace geo = game::geometry;
using geo::Point;

// The colours and scenery of one map background. The table below fills the members by position, so
// their order must match its rows. The decoration number picks both the pattern in ground() and
// the objects in decorate(), and in both the default branch serves number 4.
struct Theme {
    Rgb groundTop, groundBottom;
    Rgb road, roadEdge, dash;
    Rgb dot;
    int decoration; // which scatter set
};

// Backgrounds are numbered from 1, so background k reads row k - 1.
const Theme kThemes[geo::kMapBackgroundCount] = {
    // 1: spring meadow
    {hex(0x8ee35a), hex(0x4fbf3a), hex(0xf3c97a), hex(0x2a1b3d), hex(0xffffff), kRed, 0},
    // 2: sunny beach
    {hex(0xffe9a6), hex(0xf6c76a), hex(0xc98a4b), hex(0x2a1b3d), hex(0xfff1d0), kTeal, 1},
    // 3: candy land
    {hex(0xffc6e4), hex(0xf58fc6), hex(0x8a4f2a), hex(0x2a1b3d), hex(0xffe0f0), kYellow, 2},
    // 4: snowy hills
    {hex(0xf2fbff), hex(0xb9e3fb), hex(0x7fc4ee), hex(0x2a1b3d), hex(0xffffff), kBlue, 3},
    // 5: starry night
    {hex(0x4b2d8c), hex(0x1d1440), hex(0xffc93c), hex(0x120a26), hex(0xfff6c8), kPink, 4},
};

// The spaces of background k, with a lead-in from below the screen and a lead-out above it.
std::vector<Point> roadPoints(int k) {
    // The array has one entry more than there are backgrounds: entry k is the first space of the
    // next one, and the space before it is the last of this one. If two neighbouring entries were
    // 1 and 11, this background would hold spaces 1 to 10.
    const int first = geo::kBackgroundFirstSpace[static_cast<std::size_t>(k - 1)];
    const int last = geo::kBackgroundFirstSpace[static_cast<std::size_t>(k)] - 1;
    std::vector<Point> pts;
    const Point a = geo::boardSpace(first), b = geo::boardSpace(last);
    // The extra points lie 120 beyond the picture. The widest road stroke is 78, so its round end
    // reaches 39 past the last point and stays out of sight, and the road seems to run on.
    pts.push_back({a.x, geo::kDesignHeight + 120});
    for (int s = first; s <= last; ++s)
        pts.push_back(geo::boardSpace(s));
    pts.push_back({b.x, -120});
    return pts;
}

// Catmull-Rom spline through the points, as cubic Bezier segments.
void splinePath(cairo_t* cr, const std::vector<Point>& p) {
    // Needs at least one point. roadPoints() supplies the two outside the screen in any case.
    cairo_move_to(cr, p[0].x, p[0].y);
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        // The first and last segments lack an outer neighbour, so the end point itself stands in
        // for it.
        const Point p0 = p[i == 0 ? 0 : i - 1], p1 = p[i], p2 = p[i + 1],
                    p3 = p[std::min(i + 2, p.size() - 1)];
        // The spline's tangent at p1 is (p2 - p0) / 2, and a Bezier handle is a third of the
        // tangent, hence the division by 6. For x values 0, 60, 120 the handle lies at 60 + 120 /
        // 6 = 80. The segment starts at the current point, which is p1.
        cairo_curve_to(cr, p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6, p2.x - (p3.x - p1.x) / 6,
                       p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
    }
}

// Points sampled along the road, for keeping decorations off it.
std::vector<Point> sampleRoad(const std::vector<Point>& p) {
    // Takes 24 samples from a segment and adds the final point once, so 12 points give 11 * 24 + 1
    // = 265 samples.
    std::vector<Point> out;
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        const Point p0 = p[i == 0 ? 0 : i - 1], p1 = p[i], p2 = p[i + 1],
                    p3 = p[std::min(i + 2, p.size() - 1)];
        // The value t = 1 is left out because the next segment starts on that same point.
        for (int j = 0; j < 24; ++j) {
            const double t = j / 24.0, t2 = t * t, t3 = t2 * t;
            // This is the same curve that splinePath() draws, in polynomial form: t = 0 gives b,
            // and at t = 1 the terms add up to c. If one of the two functions changes, the other
            // has to follow, or decorations will be kept clear of a road that is somewhere else.
            auto cr = [&](double a, double b, double c, double d) {
                return 0.5 * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 +
                              (-a + 3 * b - 3 * c + d) * t3);
            };
            out.push_back({cr(p0.x, p1.x, p2.x, p3.x), cr(p0.y, p1.y, p2.y, p3.y)});
        }
    }
    out.push_back(p.back());
    return out;
}

// Measures to the nearest sample and not to the curve between samples, so the result can be
// slightly too large. The clearance used in mapBackground() leaves room for that.
double distanceToRoad(const std::vector<Point>& samples, double x, double y) {
    double best = 1e9;
    for (const auto& s : samples)
        best = std::min(best, std::hypot(s.x - x, s.y - y));
    return best;
}

// ---- decorations ------------------------------------------------------------------------------

void tree(cairo_t* cr, double s) {
    // Like the other decorations, a tree is drawn around the origin and scaled by s, and the
    // caller moves the origin to the spot. The trunk comes first because the crown, which reaches
    // down to 0.05 s, has to cover its top at -0.1 s.
    const PathFn trunk = [&](cairo_t* c) {
        roundedRect(c, -s * 0.12, -s * 0.1, s * 0.24, s * 0.6, s * 0.05);
    };
    cartoonShape(cr, trunk, kBrown, 4, false);
    const PathFn crown = [&](cairo_t* c) {
        // Without a new sub-path, cairo would join the end of one circle to the start of the next
        // with a line.
        cairo_new_sub_path(c);
        cairo_arc(c, -s * 0.28, -s * 0.25, s * 0.3, 0, 2 * kPi);
        cairo_new_sub_path(c);
        cairo_arc(c, s * 0.28, -s * 0.25, s * 0.3, 0, 2 * kPi);
        cairo_new_sub_path(c);
        cairo_arc(c, 0, -s * 0.55, s * 0.36, 0, 2 * kPi);
    };
    // The circles overlap and run in the same direction, so the winding rule fills them as one
    // area. The even-odd rule would leave holes where two of them meet.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    softShadow(cr, crown, 3, 6, 0.2);
    // The outline goes under the fill, which then hides the arcs that cross inside the crown and
    // leaves just the outer silhouette.
    outline(cr, crown, 8);
    cairo_new_path(cr);
    crown(cr);
    fillGradient(cr, crown, hex(0x35a83a), 0.35, 0.2);
}

void flower(cairo_t* cr, double s, Rgb petal) {
    for (int i = 0; i < 5; ++i) {
        // Petals stand 72 degrees apart. Their centres are about 0.35 s from one another and their
        // diameter is 0.44 s, so neighbours overlap, and the yellow middle drawn afterwards covers
        // the gap at the centre.
        const double a = i * 2 * kPi / 5;
        const PathFn p = [&](cairo_t* c) {
            cairo_new_sub_path(c);
            cairo_arc(c, s * 0.3 * std::cos(a), s * 0.3 * std::sin(a), s * 0.22, 0, 2 * kPi);
        };
        cartoonShape(cr, p, petal, 3, false, false);
    }
    const PathFn mid = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_arc(c, 0, 0, s * 0.18, 0, 2 * kPi);
    };
    cartoonShape(cr, mid, kYellow, 3, false, false);
}

void bush(cairo_t* cr, double s, Rgb c0) {
    const PathFn b = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_arc(c, -s * 0.3, 0, s * 0.3, 0, 2 * kPi);
        cairo_new_sub_path(c);
        cairo_arc(c, s * 0.3, 0, s * 0.3, 0, 2 * kPi);
        cairo_new_sub_path(c);
        cairo_arc(c, 0, -s * 0.15, s * 0.35, 0, 2 * kPi);
    };
    // Same order as the tree's crown: winding rule, outline, then the fill over the inner arcs.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    outline(cr, b, 7);
    cairo_new_path(cr);
    b(cr);
    fillGradient(cr, b, c0, 0.3, 0.2);
}

void palm(cairo_t* cr, double s) {
    const PathFn trunk = [&](cairo_t* c) {
        cairo_move_to(c, -s * 0.08, s * 0.5);
        cairo_curve_to(c, -s * 0.05, s * 0.1, s * 0.05, -s * 0.2, s * 0.12, -s * 0.45);
        cairo_line_to(c, s * 0.22, -s * 0.42);
        cairo_curve_to(c, s * 0.16, -s * 0.15, s * 0.1, s * 0.15, s * 0.1, s * 0.5);
        cairo_close_path(c);
    };
    cartoonShape(cr, trunk, hex(0xb07a45), 4, false);
    for (int i = 0; i < 5; ++i) {
        // The leaves fan out around straight up, which is -pi/2 because y grows downwards. With i
        // from 0 to 4 the angle runs from about -2.97 to -0.17, nearly level on the left to nearly
        // level on the right.
        const double a = -kPi / 2 + (i - 2) * 0.7;
        const PathFn leaf = [&](cairo_t* c) {
            // The tips lie on an ellipse, wider than it is high and lowered by 0.1 s, which makes
            // the leaves droop.
            const double ex = s * 0.17 + s * 0.5 * std::cos(a),
                         ey = -s * 0.45 + s * 0.35 * std::sin(a) + s * 0.1;
            // A leaf starts and ends at x = 0.17 s, midway between the trunk's top corners at 0.12
            // s and 0.22 s.
            cairo_move_to(c, s * 0.17, -s * 0.45);
            cairo_curve_to(c, s * 0.17 + s * 0.3 * std::cos(a - 0.4),
                           -s * 0.45 + s * 0.3 * std::sin(a - 0.4) - s * 0.1, ex, ey - s * 0.1, ex, ey);
            cairo_curve_to(c, ex - s * 0.05, ey + s * 0.05, s * 0.17 + s * 0.2 * std::cos(a + 0.3),
                           -s * 0.45 + s * 0.2 * std::sin(a + 0.3), s * 0.17, -s * 0.45);
            cairo_close_path(c);
        };
        cartoonShape(cr, leaf, hex(0x3fbf4a), 4, false, false);
    }
}

void shell(cairo_t* cr, double s, Rgb c0) {
    const PathFn sh = [&](cairo_t* c) {
        cairo_move_to(c, -s * 0.4, s * 0.1);
        cairo_curve_to(c, -s * 0.4, -s * 0.45, s * 0.4, -s * 0.45, s * 0.4, s * 0.1);
        cairo_line_to(c, s * 0.1, s * 0.3);
        cairo_line_to(c, -s * 0.1, s * 0.3);
        cairo_close_path(c);
    };
    cartoonShape(cr, sh, c0, 3, true, false);
    // Five ribs spread from one point near the bottom to x = -0.3 s up to 0.3 s. They form a
    // single path, so the half-transparent ink does not darken where they meet.
    for (int i = -2; i <= 2; ++i) {
        cairo_move_to(cr, 0, s * 0.28);
        cairo_line_to(cr, i * s * 0.15, -s * 0.25);
    }
    setColor(cr, kInk, 0.6);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// The stick is stroked twice, wide in ink and then half as wide in white. For s = 100 that is 14
// and 7, which leaves an ink edge of 3.5 on both sides. The head comes later and covers the upper
// end.
void lollipop(cairo_t* cr, double s, Rgb c0) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 0, s * 0.7);
    setColor(cr, kInk);
    cairo_set_line_width(cr, s * 0.14);
    cairo_stroke(cr);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 0, s * 0.7);
    setColor(cr, kWhite);
    cairo_set_line_width(cr, s * 0.07);
    cairo_stroke(cr);
    const PathFn head = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_arc(c, 0, -s * 0.1, s * 0.35, 0, 2 * kPi);
    };
    cartoonShape(cr, head, c0, 4);
    cairo_new_path(cr);
    // A spiral of five turns whose radius grows evenly from 0 to 0.3 s, so it stays inside the
    // head of radius 0.35 s. Steps of 0.2 radians give about 31 short lines per turn. On an empty
    // path the first cairo_line_to acts as a move.
    for (double a = 0; a < 5 * 2 * kPi; a += 0.2) {
        const double r = s * 0.3 * a / (10 * kPi);
        cairo_line_to(cr, r * std::cos(a), -s * 0.1 + r * std::sin(a));
    }
    setColor(cr, kWhite, 0.8);
    cairo_set_line_width(cr, s * 0.05);
    cairo_stroke(cr);
}

void gumdrop(cairo_t* cr, double s, Rgb c0) {
    const PathFn g = [&](cairo_t* c) {
        cairo_move_to(c, -s * 0.4, s * 0.25);
        cairo_curve_to(c, -s * 0.45, -s * 0.4, s * 0.45, -s * 0.4, s * 0.4, s * 0.25);
        cairo_close_path(c);
    };
    cartoonShape(cr, g, c0, 4);
}

void pine(cairo_t* cr, double s) {
    const PathFn trunk = [&](cairo_t* c) { cairo_rectangle(c, -s * 0.08, s * 0.3, s * 0.16, s * 0.22); };
    cartoonShape(cr, trunk, kBrown, 4, false, false);
    for (int i = 0; i < 3; ++i) {
        // The tiers start at -0.55 s, -0.3 s and -0.05 s and are 0.38 s high, so a lower one
        // covers the last 0.13 s of the one above. The lowest ends at 0.33 s, just over the top of
        // the trunk at 0.3 s.
        const double top = -s * 0.55 + i * s * 0.25, half = s * (0.22 + i * 0.1);
        const PathFn t = [&](cairo_t* c) {
            cairo_move_to(c, 0, top);
            cairo_line_to(c, half, top + s * 0.38);
            cairo_line_to(c, -half, top + s * 0.38);
            cairo_close_path(c);
        };
        cartoonShape(cr, t, hex(0x2f9e6a), 4, false, i == 0);
        cairo_new_path(cr);
        // The snow line ends close to the tier's slanted sides: 0.18 s below the tip, a side is
        // 0.18 / 0.38, or about 0.47, of the half width away from the middle.
        cairo_move_to(cr, -half * 0.5, top + s * 0.18);
        cairo_line_to(cr, 0, top + s * 0.05);
        cairo_line_to(cr, half * 0.5, top + s * 0.18);
        setColor(cr, kWhite);
        cairo_set_line_width(cr, s * 0.06);
        cairo_stroke(cr);
    }
}

void snowman(cairo_t* cr, double s) {
    const PathFn body = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_arc(c, 0, s * 0.2, s * 0.3, 0, 2 * kPi);
    };
    const PathFn head = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_arc(c, 0, -s * 0.25, s * 0.2, 0, 2 * kPi);
    };
    cartoonShape(cr, body, kWhite, 4);
    cartoonShape(cr, head, kWhite, 4);
    cairo_new_path(cr);
    // Cairo joins the two eyes with a line, but when filled it runs back along itself and has no
    // area. A stroke would show it.
    cairo_arc(cr, -s * 0.07, -s * 0.28, s * 0.03, 0, 2 * kPi);
    cairo_arc(cr, s * 0.07, -s * 0.28, s * 0.03, 0, 2 * kPi);
    setColor(cr, kInk);
    cairo_fill(cr);
    cairo_move_to(cr, 0, -s * 0.22);
    cairo_line_to(cr, s * 0.2, -s * 0.19);
    cairo_line_to(cr, 0, -s * 0.17);
    cairo_close_path(cr);
    setColor(cr, kOrange);
    cairo_fill(cr);
    // Drawn last, to cover the place where the head, ending at -0.05 s, overlaps the body,
    // starting at -0.1 s.
    const PathFn scarf = [&](cairo_t* c) { roundedRect(c, -s * 0.2, -s * 0.1, s * 0.4, s * 0.08, s * 0.03); };
    cartoonShape(cr, scarf, kRed, 3, false, false);
}

void planet(cairo_t* cr, double s, Rgb c0) {
    const PathFn p = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_arc(c, 0, 0, s * 0.3, 0, 2 * kPi);
    };
    cartoonShape(cr, p, c0, 4, true, false);
    // The arc is built under the rotated and flattened matrix, which is restored before the
    // stroke. The path survives the restore, and the pen keeps an even width instead of being
    // flattened too.
    cairo_save(cr);
    cairo_rotate(cr, -0.35);
    cairo_scale(cr, 1, 0.3);
    cairo_new_path(cr);
    // These angles cover the lower half of the ring, which passes in front of the planet. The
    // upper half is left out, as if hidden behind it.
    cairo_arc(cr, 0, 0, s * 0.5, 0.15, kPi - 0.15);
    cairo_restore(cr);
    setColor(cr, kInk);
    cairo_set_line_width(cr, 9);
    cairo_stroke_preserve(cr);
    setColor(cr, kYellow);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

// Draws one random object of the set at the origin. The random numbers come from the caller's
// generator, and branches use up different amounts of them, so an added or removed draw changes
// the objects that follow on the same map.
void decorate(cairo_t* cr, int kind, Rng& rng, double s) {
    const Rgb petals[] = {kPink, kWhite, kPurple, kRed, kOrange};
    const Rgb candy[] = {kRed, kPurple, kTeal, kOrange, kGreen};
    // Five equally likely values set the mix: in the meadow 0 and 1 are trees, 2 and 3 flowers and
    // 4 a bush, so 40, 40 and 20 percent.
    const int v = static_cast<int>(rng.next() % 5);
    switch (kind) {
    case 0:
        if (v < 2)
            tree(cr, s);
        else if (v < 4)
            flower(cr, s * 0.5, petals[rng.next() % 5]);
        else
            bush(cr, s * 0.8, hex(0x3fb04a));
        break;
    case 1:
        if (v < 2)
            palm(cr, s * 1.1);
        else if (v < 4)
            shell(cr, s * 0.45, v == 2 ? kPink : kOrange);
        else
            bush(cr, s * 0.6, hex(0x5ccf6a));
        break;
    case 2:
        if (v < 3)
            lollipop(cr, s * 0.8, candy[rng.next() % 5]);
        else
            gumdrop(cr, s * 0.5, candy[rng.next() % 5]);
        break;
    case 3:
        if (v < 3)
            pine(cr, s);
        else
            snowman(cr, s * 0.8);
        break;
    default:
        if (v < 2)
            planet(cr, s * 0.9, candy[rng.next() % 5]);
        else {
            const PathFn st = [&](cairo_t* c) {
                starPath(c, 0, 0, s * 0.3, s * 0.13, 5, rng.uniform(-20, 20));
            };
            cartoonShape(cr, st, kYellow, 3, false, false);
        }
        break;
    }
}

// Themed ground patterns under everything.
void ground(cairo_t* cr, const Theme& t, int k, double w, double h) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, t.groundTop.r, t.groundTop.g, t.groundTop.b);
    cairo_pattern_add_color_stop_rgb(g, 1, t.groundBottom.r, t.groundBottom.g, t.groundBottom.b);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    // The seed depends just on k, so a map gets the same pattern on each run. The scattered
    // objects have their own generator, so a change to the pattern does not move them.
    Rng rng(100 + k);
    switch (t.decoration) {
    case 0: // grass tufts
        for (int i = 0; i < 90; ++i) {
            // All tufts are gathered in one path and stroked once, so blades that cross do not
            // turn darker at this opacity.
            const double x = rng.uniform(0, w), y = rng.uniform(0, h);
            cairo_move_to(cr, x - 8, y);
            cairo_line_to(cr, x - 4, y - 12);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x, y - 15);
            cairo_move_to(cr, x + 8, y);
            cairo_line_to(cr, x + 4, y - 12);
        }
        setColor(cr, hex(0x2f8f2a), 0.45);
        cairo_set_line_width(cr, 3);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        break;
    case 1: { // sea along the right edge
        const PathFn sea = [&](cairo_t* c) {
            cairo_move_to(c, w, 0);
            cairo_line_to(c, w * 0.93, 0);
            for (int i = 0; i <= 12; ++i) {
                const double y = h * i / 12.0;
                // The shoreline is made of straight pieces and swings between 0.86 and 0.94 of the
                // width.
                cairo_line_to(c, w * (0.9 + 0.04 * std::sin(i * 1.3)), y);
            }
            cairo_line_to(c, w, h);
            cairo_close_path(c);
        };
        fillGradient(cr, sea, hex(0x3ec3f0), 0.3, 0.2);
        outline(cr, sea, 6, kWhite);
        for (int i = 0; i < 60; ++i) {
            cairo_new_path(cr);
            cairo_arc(cr, rng.uniform(0, w), rng.uniform(0, h), rng.uniform(1.5, 3.5), 0, 2 * kPi);
            setColor(cr, hex(0xd9a54f), 0.5);
            cairo_fill(cr);
        }
        break;
    }
    case 2: // sprinkles
        for (int i = 0; i < 120; ++i) {
            // The angle stops at pi because a sprinkle turned by half a circle looks the same.
            // They are stroked one by one since the colour changes with i, which gives 30 of each
            // of the four.
            const double x = rng.uniform(0, w), y = rng.uniform(0, h), a = rng.uniform(0, kPi);
            const Rgb cs[] = {kWhite, kYellow, kTeal, kPurple};
            cairo_move_to(cr, x - 7 * std::cos(a), y - 7 * std::sin(a));
            cairo_line_to(cr, x + 7 * std::cos(a), y + 7 * std::sin(a));
            setColor(cr, cs[i % 4], 0.8);
            cairo_set_line_width(cr, 5);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
        }
        break;
    case 3: // snowflakes
        for (int i = 0; i < 70; ++i) {
            const double x = rng.uniform(0, w), y = rng.uniform(0, h), r = rng.uniform(4, 9);
            for (int j = 0; j < 3; ++j) {
                // Three lines through the centre, 60 degrees apart, make the six arms.
                const double a = j * kPi / 3;
                cairo_move_to(cr, x - r * std::cos(a), y - r * std::sin(a));
                cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
            }
        }
        setColor(cr, hex(0x8fc9ec), 0.7);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        break;
    default: // stars of the night sky
        for (int i = 0; i < 160; ++i) {
            cairo_new_path(cr);
            cairo_arc(cr, rng.uniform(0, w), rng.uniform(0, h), rng.uniform(0.8, 2.6), 0, 2 * kPi);
            setColor(cr, kWhite, rng.uniform(0.4, 0.95));
            cairo_fill(cr);
        }
        break;
    }
}

// Builds the map from back to front: ground, scattered objects, road, numbered stones. k runs from
// 1 to the number of backgrounds. Road and stones use the coordinates of the board geometry, so w
// and h must be the design size, which is what addMapArt() passes.
void mapBackground(cairo_t* cr, int k, double w, double h) {
    const Theme& t = kThemes[k - 1];
    ground(cr, t, k, w, h);
    const std::vector<Point> pts = roadPoints(k);
    const std::vector<Point> samples = sampleRoad(pts);

    // Decorations scattered away from the road, larger ones first so the small ones sit on top.
    Rng rng(k * 31 + 5);
    struct Spot {
        double x, y, s;
    };
    std::vector<Spot> spots;
    // Places objects by trial: a random spot is kept if it is clear of the road and of the spots
    // kept before. The limit of 1500 tries ends the loop on a map without room for 24.
    for (int tries = 0; tries < 1500 && spots.size() < 24; ++tries) {
        const double s = rng.uniform(70, 125);
        const double x = rng.uniform(30, w - 30), y = rng.uniform(40, h - 30);
        // The road reaches at most 39 from its centre line. An object of size 100 must have its
        // centre 110 away, which allows for its own extent and a gap.
        if (distanceToRoad(samples, x, y) < 55 + s * 0.55) continue;
        bool clash = false;
        // Two centres must be at least 0.6 of their summed sizes apart: sizes 100 and 80 need 108.
        for (const auto& o : spots)
            clash = clash || std::hypot(o.x - x, o.y - y) < (o.s + s) * 0.6;
        if (!clash) spots.push_back({x, y, s});
    }
    // Sorted by y, so objects lower on the picture are drawn later and stand in front of those
    // above them.
    std::sort(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) { return a.y < b.y; });
    for (const auto& sp : spots) {
        cairo_save(cr);
        cairo_translate(cr, sp.x, sp.y);
        // Uses the generator that chose the spots, so a change to the placing rules also changes
        // which objects appear.
        decorate(cr, t.decoration, rng, sp.s);
        cairo_restore(cr);
    }

    // The road: dark outline, the surface, a dashed centre line.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_new_path(cr);
    splinePath(cr, pts);
    setColor(cr, kInk, 0.25);
    cairo_set_line_width(cr, 78);
    cairo_save(cr);
    cairo_translate(cr, 3, 7);
    cairo_stroke_preserve(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    splinePath(cr, pts);
    setColor(cr, t.roadEdge);
    // Narrower strokes on the same path leave the bands: (76 - 62) / 2 = 7 of edge on both sides,
    // then 13 of surface around the lighter middle of 36.
    cairo_set_line_width(cr, 76);
    cairo_stroke_preserve(cr);
    setColor(cr, t.road);
    cairo_set_line_width(cr, 62);
    cairo_stroke_preserve(cr);
    setColor(cr, t.road.lighter(0.3));
    cairo_set_line_width(cr, 36);
    cairo_stroke_preserve(cr);
    // Takes the path kept by the last cairo_stroke_preserve, so nothing may clear the path in
    // between.
    dashedStroke(cr, 18, 22, 6, t.dash, 0.9);

    // A numbered stone on every board space.
    const int first = geo::kBackgroundFirstSpace[static_cast<std::size_t>(k - 1)];
    const int last = geo::kBackgroundFirstSpace[static_cast<std::size_t>(k)] - 1;
    for (int s = first; s <= last; ++s) {
        const Point p = geo::boardSpace(s);
        const PathFn dot = [&](cairo_t* c) {
            cairo_new_sub_path(c);
            cairo_arc(c, p.x, p.y, 27, 0, 2 * kPi);
        };
        softShadow(cr, dot, 2, 5, 0.3);
        cairo_new_path(cr);
        // The white disc of radius 31 goes under the dot of radius 27 and shows as a rim around
        // it.
        cairo_arc(cr, p.x, p.y, 31, 0, 2 * kPi);
        setColor(cr, kWhite);
        cairo_fill(cr);
        cartoonShape(cr, dot, t.dot, 5, true, false);
        // Numbers from 10 up use the smaller size so that two digits fit in a dot 54 wide.
        cartoonText(cr, std::to_string(s), p.x, p.y, s >= 10 ? 24 : 28, kWhite, 3);
    }
}

// The player token: a round badge with a smiling egg.
void playerToken(cairo_t* cr, double w, double h) {
    const double r = std::min(w, h) / 2;
    const PathFn ring = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        // The ring stays 4 inside the picture so that its outline is not cut off at the border.
        cairo_arc(c, w / 2, h / 2, r - 4, 0, 2 * kPi);
    };
    cartoonShape(cr, ring, kYellow, 4, true, false);
    const PathFn egg = [&](cairo_t* c) { eggPath(c, w / 2, h / 2 + 2, r * 0.95, r * 1.2); };
    cartoonShape(cr, egg, kPink, 3.5, true, false);
    cairo_new_path(cr);
    // The zigzag across the egg takes six steps of 0.153 r from -0.46 r, ending at about 0.46 r.
    // Even steps go down to 0.26 r and odd ones up to 0.12 r, so both ends are high.
    cairo_move_to(cr, w / 2 - r * 0.46, h / 2 + r * 0.12);
    for (int i = 0; i < 6; ++i)
        cairo_line_to(cr, w / 2 - r * 0.46 + (i + 1) * r * 0.153, h / 2 + r * ((i % 2) ? 0.12 : 0.26));
    setColor(cr, kWhite);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, w / 2 - r * 0.17, h / 2 - r * 0.15, r * 0.07, 0, 2 * kPi);
    cairo_arc(cr, w / 2 + r * 0.17, h / 2 - r * 0.15, r * 0.07, 0, 2 * kPi);
    setColor(cr, kInk);
    cairo_fill(cr);
    cairo_new_path(cr);
    // With y growing downwards, this arc passes through the lowest point of the circle and reads
    // as a smile. It is stroked in the ink still set from the eyes.
    cairo_arc(cr, w / 2, h / 2 - r * 0.05, r * 0.14, 0.3, kPi - 0.3);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}
} // namespace

void addMapArt(std::vector<Picture>& out) {
    // The lambda copies k because it runs later, when the picture is rendered and this loop is
    // long over.
    for (int k = 1; k <= geo::kMapBackgroundCount; ++k) {
        out.push_back({"assets/images/background/map" + std::to_string(k) + "_dots.png", geo::kDesignWidth,
                       geo::kDesignHeight, 1,
                       [k](cairo_t* cr, double w, double h) { mapBackground(cr, k, w, h); }});
    }
    // Drawn in token units and written at twice that many pixels. The --token option of the
    // preview uses this same path.
    out.push_back({"assets/images/background/player_icon2.png", geo::kPlayerTokenSize, geo::kPlayerTokenSize,
                   2, playerToken});
}

} // namespace artgen

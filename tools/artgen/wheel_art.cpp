// Prize wheel game: the wheel of eight egg segments, its pointer, the stage behind them, and the
// spin and map buttons.
//
// Segment directions, the pointer's pin and tip, the prize shelf's places and the spins window
// all come from game/config/wheelGeometry.hpp, which the scene turns the wheel by.
#include "art.hpp"
#include "egg_art.hpp"
#include "style.hpp"

#include "config/wheelGeometry.hpp"

#include <cmath>
#include <string>

namespace artgen {

namespace {
namespace wg = game::wheelGeometry;
namespace geo = game::geometry;

// The path of a ring sector about (cx, cy) between two radii and two directions (degrees).
void sectorPath(cairo_t* cr, double cx, double cy, double r0, double r1, double a0, double a1) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r1, rad(a0), rad(a1));
    if (r0 > 0) {
        cairo_arc_negative(cr, cx, cy, r0, rad(a1), rad(a0));
    } else {
        cairo_line_to(cr, cx, cy);
    }
    cairo_close_path(cr);
}

// ---- the wheel ---------------------------------------------------------------------------------

// Decoration of the inner part of a segment beyond its egg: rainbow arcs, sparkles.
void segmentDecoration(cairo_t* cr, std::string_view kind, double cx, double cy, double middle) {
    if (kind == "egg_rainbow") {
        const Rgb arcs[] = {kRed, kOrange, kYellow, kGreen, kBlue, kPurple};
        for (int i = 0; i < 6; ++i) {
            cairo_new_path(cr);
            cairo_arc(cr, cx, cy, 70 + i * 17, rad(middle - 20), rad(middle + 20));
            setColor(cr, arcs[i], 0.4);
            cairo_set_line_width(cr, 12);
            cairo_stroke(cr);
        }
    } else if (kind == "egg_sparkle" || kind == "egg_gold") {
        Rng rng(kind == "egg_gold" ? 31 : 17);
        for (int i = 0; i < 7; ++i) {
            const double a = middle + rng.uniform(-17, 17), r = rng.uniform(70, 175);
            const PathFn star = [&](cairo_t* c) {
                starPath(c, cx + r * std::cos(rad(a)), cy + r * std::sin(rad(a)), rng.uniform(6, 11), 3, 4);
            };
            setColor(cr, kWhite, 0.85);
            cairo_new_path(cr);
            star(cr);
            cairo_fill(cr);
        }
    }
}

void wheel(cairo_t* cr, double w, double h) {
    const double cx = w / 2, cy = h / 2;
    const PathFn disc = [&](cairo_t* c) { circlePath(c, cx, cy, wg::kRimOuterRadius); };
    softShadow(cr, disc, 3, 8, 0.3);

    const double half = wg::kSegmentSpan / 2;
    for (std::size_t i = 0; i < wg::kSegments.size(); ++i) {
        const auto& seg = wg::kSegments[i];
        const double m = wg::segmentMiddle(i);
        const Rgb band = hex(seg.bandColour);
        // Inner part: a soft tint of the band's colour, brighter towards the hub.
        cairo_new_path(cr);
        sectorPath(cr, cx, cy, 0, wg::kBandInnerRadius, m - half, m + half);
        const Rgb a = band.lighter(0.75), b = band.lighter(0.45);
        radialSource(cr, cx, cy, wg::kHubRadius, cx, cy, wg::kBandInnerRadius, {{0, a}, {1, b}});
        cairo_fill(cr);
        cairo_save(cr);
        cairo_new_path(cr);
        sectorPath(cr, cx, cy, 0, wg::kBandInnerRadius, m - half, m + half);
        cairo_clip(cr);
        segmentDecoration(cr, seg.eggKind, cx, cy, m);
        cairo_restore(cr);
        // Outer band in the plain colour: this is what shows under the pointer's tip.
        cairo_new_path(cr);
        sectorPath(cr, cx, cy, wg::kBandInnerRadius, wg::kRimInnerRadius, m - half, m + half);
        setColor(cr, band);
        cairo_fill(cr);
        // The segment's egg, its top pointing out to the rim.
        cairo_save(cr);
        cairo_translate(cr, cx + 122 * std::cos(rad(m)), cy + 122 * std::sin(rad(m)));
        cairo_rotate(cr, rad(m + 90));
        cairo_scale(cr, 0.2, 0.2);
        drawFoilEgg(cr, seg.eggKind);
        cairo_restore(cr);
    }
    // Thin line between the band and the inner part.
    cairo_new_path(cr);
    circlePath(cr, cx, cy, wg::kBandInnerRadius);
    setColor(cr, kWhite, 0.7);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);

    // Dividers from the hub to the rim.
    for (std::size_t i = 0; i < wg::kSegments.size(); ++i) {
        const double a = rad(wg::segmentMiddle(i) + half);
        cairo_new_path(cr);
        cairo_move_to(cr, cx + wg::kHubRadius * std::cos(a), cy + wg::kHubRadius * std::sin(a));
        cairo_line_to(cr, cx + wg::kRimInnerRadius * std::cos(a), cy + wg::kRimInnerRadius * std::sin(a));
        setColor(cr, kInk);
        cairo_set_line_width(cr, 6);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }

    // Rim with light bulbs, and a gold peg at each divider.
    const double rimMid = (wg::kRimOuterRadius + wg::kRimInnerRadius) / 2;
    const double rimWidth = wg::kRimOuterRadius - wg::kRimInnerRadius;
    cairo_new_path(cr);
    circlePath(cr, cx, cy, rimMid);
    const Rgb r0 = kRed.darker(0.15), r1 = kRed.lighter(0.2);
    radialSource(cr, cx, cy, wg::kRimInnerRadius, cx, cy, wg::kRimOuterRadius, {{0, r0}, {0.5, r1}, {1, r0}});
    cairo_set_line_width(cr, rimWidth);
    cairo_stroke(cr);
    for (int i = 0; i < 16; ++i) {
        const double a = rad(wg::segmentMiddle(0) + half + i * half);
        const double x = cx + rimMid * std::cos(a), y = cy + rimMid * std::sin(a);
        const bool peg = i % 2 == 0;
        const PathFn bulb = [&](cairo_t* c) { circlePath(c, x, y, peg ? 9 : 7); };
        cartoonShape(cr, bulb, peg ? kYellow : kWhite, 2.5, !peg, false);
    }
    outline(
        cr, [&](cairo_t* c) { circlePath(c, cx, cy, wg::kRimInnerRadius); }, 5);
    outline(cr, disc, 7);

    // Hub, with a star in the middle.
    const PathFn hub = [&](cairo_t* c) { circlePath(c, cx, cy, wg::kHubRadius); };
    cartoonShape(cr, hub, kYellow, 6);
    const PathFn star = [&](cairo_t* c) {
        starPath(c, cx, cy, wg::kHubRadius * 0.62, wg::kHubRadius * 0.27, 5);
    };
    cartoonShape(cr, star, kPink, 3, false, false);
}

// The wheel smeared round its centre, as the eye sees it turning faster than a segment a frame.
void wheelBlur(cairo_t* cr, double w, double h) {
    cairo_surface_t* sharp =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(w), static_cast<int>(h));
    cairo_t* sc = cairo_create(sharp);
    wheel(sc, w, h);
    cairo_destroy(sc);
    constexpr int kCopies = 24;
    constexpr double kSmear = 50; // degrees: about one frame's turn at full speed
    for (int i = 0; i < kCopies; ++i) {
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        cairo_rotate(cr, rad(kSmear * (i / (kCopies - 1.0) - 0.5)));
        cairo_translate(cr, -w / 2, -h / 2);
        cairo_set_source_surface(cr, sharp, 0, 0);
        // Copy i over the first i at 1 / (i + 1) keeps a running mean: every copy weighs the same.
        cairo_paint_with_alpha(cr, 1.0 / (i + 1));
        cairo_restore(cr);
    }
    cairo_surface_destroy(sharp);
    // Speed streaks over the segments.
    for (int i = 0; i < 3; ++i) {
        cairo_new_path(cr);
        cairo_arc(cr, w / 2, h / 2, 90 + i * 45, rad(200 + i * 40), rad(260 + i * 40));
        setColor(cr, kWhite, 0.35);
        cairo_set_line_width(cr, 6);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
}

// ---- the pointer -------------------------------------------------------------------------------

// A red flapper on a pin (the anchor), reaching in to the wheel, held by a steel arm.
void wedge(cairo_t* cr, double w, double h) {
    const geo::Point pin{wg::kWedgeAnchor.x * w, wg::kWedgeAnchor.y * h};
    const geo::Point tip = wg::wedgeTipInPicture();
    const double along = std::atan2(tip.y - pin.y, tip.x - pin.x);

    // Arm from the pin down to a bracket in the corner.
    const PathFn arm = [&](cairo_t* c) {
        cairo_move_to(c, pin.x, pin.y);
        cairo_line_to(c, w - 16, h - 14);
    };
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    outline(cr, arm, 20);
    cairo_new_path(cr);
    arm(cr);
    setColor(cr, hex(0xc3cedd));
    cairo_set_line_width(cr, 12);
    cairo_stroke(cr);
    const PathFn bracket = [&](cairo_t* c) { roundedRect(c, w - 34, h - 26, 30, 22, 6); };
    cartoonShape(cr, bracket, hex(0x55607a), 3, false, false);

    // The flapper: a teardrop from the round back at the pin to the tip.
    constexpr double r = 21;
    const PathFn flapper = [&](cairo_t* c) {
        cairo_move_to(c, tip.x, tip.y);
        cairo_arc(c, pin.x, pin.y, r, along + kPi / 2, along + 3 * kPi / 2);
        cairo_close_path(c);
    };
    cartoonShape(cr, flapper, kRed, 4.5);
    const PathFn bolt = [&](cairo_t* c) { circlePath(c, pin.x, pin.y, 8); };
    cartoonShape(cr, bolt, kYellow, 3, true, false);
}

// ---- the stage ---------------------------------------------------------------------------------

void bulbRow(cairo_t* cr, double x0, double y0, double x1, double y1, int n) {
    for (int i = 0; i < n; ++i) {
        const double t = n > 1 ? static_cast<double>(i) / (n - 1) : 0.5;
        const double x = x0 + (x1 - x0) * t, y = y0 + (y1 - y0) * t;
        const PathFn bulb = [&](cairo_t* c) { circlePath(c, x, y, 6.5); };
        cartoonShape(cr, bulb, i % 2 ? kYellow : kWhite, 2, false, false);
    }
}

// A marquee sign: a rounded panel with bulbs along its edges and a title.
void marquee(cairo_t* cr, double x, double y, double w, double h, Rgb base, const std::string& title,
             double titleSize, double titleY) {
    const PathFn body = [&](cairo_t* c) { roundedRect(c, x, y, w, h, 26); };
    cartoonShape(cr, body, base, 7);
    const double m = 15;
    bulbRow(cr, x + 28, y + m, x + w - 28, y + m, static_cast<int>(w / 34));
    bulbRow(cr, x + 28, y + h - m, x + w - 28, y + h - m, static_cast<int>(w / 34));
    cartoonText(cr, title, x + w / 2, titleY, fitTextSize(cr, title, titleSize, w - 60), kYellow, 4);
}

void backdrop(cairo_t* cr, double w, double h) {
    // Night-fair sky.
    linearSource(cr, 0, 0, 0, h,
                 {{0, {0.22, 0.08, 0.42}}, {0.65, {0.52, 0.16, 0.62}}, {1, {0.35, 0.1, 0.45}}});
    cairo_paint(cr);

    // Sunburst from the wheel's hub.
    const auto c = wg::kWheelCentre;
    for (int i = 0; i < 24; i += 2) {
        cairo_new_path(cr);
        cairo_move_to(cr, c.x, c.y);
        cairo_arc(cr, c.x, c.y, 1400, rad(i * 15), rad(i * 15 + 15));
        cairo_close_path(cr);
        setColor(cr, kWhite, 0.06);
        cairo_fill(cr);
    }
    Rng rng(44);
    for (int i = 0; i < 40; ++i) {
        const double x = rng.uniform(0, w), y = rng.uniform(180, 760);
        setColor(cr, kWhite, rng.uniform(0.25, 0.7));
        cairo_new_path(cr);
        starPath(cr, x, y, rng.uniform(3, 7), 1.5, 4);
        cairo_fill(cr);
    }

    // Stage floor with boards running towards the back.
    const double floorY = 790;
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, floorY, w, h - floorY);
    linearSource(cr, 0, floorY, 0, h, {{0, {0.62, 0.34, 0.2}}, {1, {0.42, 0.2, 0.12}}});
    cairo_fill(cr);
    for (int i = -6; i <= 6; ++i) {
        cairo_new_path(cr);
        cairo_move_to(cr, w / 2 + i * 60, floorY);
        cairo_line_to(cr, w / 2 + i * 150, h);
        setColor(cr, kInk, 0.25);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, floorY - 14, w, 18);
    setColor(cr, kYellow.darker(0.1));
    cairo_fill_preserve(cr);
    setColor(cr, kInk);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);

    // The wheel's stand: a post from the hub to a plinth on the floor.
    const PathFn post = [&](cairo_t* cc) {
        cairo_move_to(cc, c.x - 26, c.y);
        cairo_line_to(cc, c.x + 26, c.y);
        cairo_line_to(cc, c.x + 70, floorY + 10);
        cairo_line_to(cc, c.x - 70, floorY + 10);
        cairo_close_path(cc);
    };
    cartoonShape(cr, post, kPurple.darker(0.2), 6, true, false);
    const PathFn plinth = [&](cairo_t* cc) { roundedRect(cc, c.x - 130, floorY - 4, 260, 52, 18); };
    cartoonShape(cr, plinth, kYellow, 6);
    cartoonText(cr, "SPIN TO WIN", c.x, floorY + 22, 26, kRed, 3);

    // Title sign over the wheel.
    marquee(cr, 22, 26, 504, 150, kRed, "PRIZE WHEEL", 76, 101);

    // Spins counter: a sign with a dark window where the number shows.
    const auto s = wg::kSpinsLeftPosition;
    const auto win = wg::kSpinsWindowSize;
    const PathFn panel = [&](cairo_t* cc) { roundedRect(cc, s.x - 96, 26, 192, 176, 26); };
    cartoonShape(cr, panel, kBlue, 7);
    cartoonText(cr, "SPINS", s.x, 58, 34, kWhite, 3.5);
    const PathFn window = [&](cairo_t* cc) {
        roundedRect(cc, s.x - win.width / 2, s.y - win.height / 2 + 8, win.width, win.height, 16);
    };
    cartoonShape(cr, window, hex(0x1b1430), 5, false, false);
    cairo_new_path(cr);
    roundedRect(cr, s.x - win.width / 2 + 10, s.y - win.height / 2 + 16, win.width - 20, 18, 8);
    setColor(cr, kWhite, 0.12);
    cairo_fill(cr);

    // Prize shelf: a glass case with a place for each egg.
    const double caseX = 566, caseW = 184, caseTop = 232, caseBottom = 742;
    const PathFn glass = [&](cairo_t* cc) {
        roundedRect(cc, caseX, caseTop, caseW, caseBottom - caseTop, 24);
    };
    cairo_new_path(cr);
    glass(cr);
    linearSource(cr, caseX, 0, caseX + caseW, 0,
                 {{0, {0.75, 0.9, 1}, 0.35}, {0.5, {0.95, 0.98, 1}, 0.55}, {1, {0.75, 0.9, 1}, 0.35}});
    cairo_fill(cr);
    outline(cr, glass, 7);
    const PathFn header = [&](cairo_t* cc) { roundedRect(cc, caseX - 8, caseTop - 22, caseW + 16, 50, 18); };
    cartoonShape(cr, header, kPink, 5);
    cartoonText(cr, "PRIZES", caseX + caseW / 2, caseTop + 3, 30, kWhite, 3);
    const double eggW = geo::kEggFullSize.width * wg::kEggScale,
                 eggH = geo::kEggFullSize.height * wg::kEggScale;
    for (std::size_t i = 0; i < wg::kEggRestPlaces.size(); ++i) {
        const auto p = wg::kEggRestPlaces[i];
        // A cushion under each place, and the egg's outline waiting to be filled.
        const PathFn cushion = [&](cairo_t* cc) {
            cairo_save(cc);
            cairo_translate(cc, p.x, p.y + eggH * 0.43);
            cairo_scale(cc, 1, 0.28);
            circlePath(cc, 0, 0, eggW * 0.5);
            cairo_restore(cc);
        };
        cartoonShape(cr, cushion, kPurple, 4, true, false);
        cairo_new_path(cr);
        eggPath(cr, p.x, p.y, eggW * 0.9, eggH * 0.92);
        setColor(cr, kWhite, 0.18);
        cairo_fill_preserve(cr);
        dashedStroke(cr, 14, 10, 5, kWhite, 0.8);
        cartoonText(cr, std::to_string(i + 1), p.x, p.y, 64, kWhite.darker(0.05), 3);
    }
}

// ---- buttons -----------------------------------------------------------------------------------

// A folded map with a red pin.
void mapIcon(cairo_t* cr, double r) {
    const double x0 = -r * 0.75, top = -r * 0.5, bottom = r * 0.6, step = r * 0.5;
    for (int i = 0; i < 3; ++i) {
        const double a = x0 + i * step, b = a + step;
        const double lift = i % 2 ? r * 0.12 : 0;
        const PathFn panel = [&](cairo_t* c) {
            cairo_move_to(c, a, top + (i % 2 ? 0 : r * 0.12));
            cairo_line_to(c, b, top + lift);
            cairo_line_to(c, b, bottom + lift);
            cairo_line_to(c, a, bottom + (i % 2 ? 0 : r * 0.12));
            cairo_close_path(c);
        };
        fillGradient(cr, panel, i % 2 ? hex(0xd9f2c2) : hex(0xf4f8e8), 0, 0.1);
        outline(cr, panel, r * 0.09);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, x0 + r * 0.1, bottom - r * 0.15);
    cairo_curve_to(cr, -r * 0.2, r * 0.1, r * 0.05, r * 0.35, r * 0.3, -r * 0.05);
    dashedStroke(cr, r * 0.1, r * 0.08, r * 0.06, kRed);
    const PathFn pin = [&](cairo_t* c) {
        cairo_move_to(c, r * 0.3, r * 0.05);
        cairo_arc(c, r * 0.3, -r * 0.3, r * 0.2, rad(150), rad(30));
        cairo_close_path(c);
    };
    cartoonShape(cr, pin, kRed, r * 0.08, true, false);
}

} // namespace

void addWheelArt(std::vector<Picture>& out) {
    const std::string dir = "assets/images/wheel/";
    out.push_back({dir + "wheel.png", wg::kWheelPictureSize, wg::kWheelPictureSize, 1, wheel});
    out.push_back({dir + "wheel_blur.png", wg::kWheelPictureSize, wg::kWheelPictureSize, 1, wheelBlur});
    out.push_back({dir + "wedge.png", wg::kWedgeSize.width, wg::kWedgeSize.height, 1, wedge});
    out.push_back({dir + "wheel_background.png", geo::kDesignWidth, geo::kDesignHeight, 1, backdrop});
    out.push_back({dir + "spin.png", 300, 140, 1,
                   [](cairo_t* cr, double w, double h) { pillButton(cr, w, h, kRed, "SPIN!"); }});
    out.push_back({dir + "map_button.png", 120, 120, 1, [](cairo_t* cr, double w, double h) {
                       roundButton(cr, w / 2, h / 2, w / 2, kTeal, mapIcon);
                   }});
}

} // namespace artgen

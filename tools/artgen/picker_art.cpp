// Game picker: the wheel with one slice per game, its pointer, and the map's home button.
#include "art.hpp"
#include "style.hpp"

#include "config/sharedGeometry.hpp"

#include <cmath>
#include <string>

namespace artgen {

namespace {
namespace geo = game::geometry;

// ---- game icons, each drawn in a box of about +-s around (0, 0) ---------------------------

void pinballIcon(cairo_t* cr, double s) {
    // Two flippers under a shiny steel ball.
    for (int side = -1; side <= 1; side += 2) {
        // The shift and turn live inside the path function and are undone before it returns, so
        // the outline is stroked at its normal width. The left bar starts at -0.55 s and slopes
        // down to a tip near (0.03 s, 0.83 s); side mirrors it for the right one.
        const PathFn f = [&](cairo_t* c) {
            cairo_save(c);
            cairo_translate(c, side * s * 0.55, s * 0.55);
            cairo_rotate(c, side * -0.45);
            roundedRect(c, side < 0 ? 0 : -s * 0.65, -s * 0.12, s * 0.65, s * 0.24, s * 0.12);
            cairo_restore(c);
        };
        cartoonShape(cr, f, kRed, 4, true, false);
    }
    const PathFn ball = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_arc(c, 0, -s * 0.2, s * 0.42, 0, 2 * kPi);
    };
    cartoonShape(cr, ball, hex(0xc8d2e0), 5, true, false);
    cairo_new_path(cr);
    // The highlight sits up and to the left of the ball's centre and stays inside: it reaches
    // about 0.31 s from the centre, against the ball's 0.42 s.
    cairo_arc(cr, -s * 0.14, -s * 0.36, s * 0.1, 0, 2 * kPi);
    setColor(cr, kWhite);
    cairo_fill(cr);
}

void coinIcon(cairo_t* cr, double s) {
    // A gold coin rolling, with speed lines.
    for (int i = 0; i < 3; ++i) {
        // Nothing clears the path here, so it must be empty on entry; pickerWheel's stroke just
        // before the icon call sees to that. The lines end at -0.6 s, short of the coin's edge at
        // -0.45 s.
        cairo_move_to(cr, -s * 0.95, -s * 0.25 + i * s * 0.25);
        cairo_line_to(cr, -s * 0.6, -s * 0.25 + i * s * 0.25);
    }
    setColor(cr, kInk);
    cairo_set_line_width(cr, 6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    const PathFn coin = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_arc(c, s * 0.15, 0, s * 0.6, 0, 2 * kPi);
    };
    cartoonShape(cr, coin, kYellow, 5, true, false);
    cairo_new_path(cr);
    cairo_arc(cr, s * 0.15, 0, s * 0.44, 0, 2 * kPi);
    setColor(cr, kOrange);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cartoonText(cr, "$", s * 0.15, 0, s * 0.6, kYellow, 3);
}

void plinkoIcon(cairo_t* cr, double s) {
    // Pegs in a triangle with a chip dropping through.
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i <= row + 1; ++i) {
            // Rows hold 2, 3 and 4 pegs, each centred on x = 0: row 0 gives -0.25 s and 0.25 s,
            // row 2 runs from -0.75 s to 0.75 s. Dividing by 2.0 matters, as integer division
            // would turn row 0's half step into 0 and push it sideways.
            const double x = (i - (row + 1) / 2.0) * s * 0.5, y = -s * 0.35 + row * s * 0.38;
            const PathFn peg = [&](cairo_t* c) {
                cairo_new_sub_path(c);
                cairo_arc(c, x, y, s * 0.1, 0, 2 * kPi);
            };
            cartoonShape(cr, peg, kWhite, 3, false, false);
        }
    const PathFn chip = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_arc(c, s * 0.25, -s * 0.1, s * 0.2, 0, 2 * kPi);
    };
    // Drawn after the pegs because the chip overlaps the one above it and the one to its lower
    // right.
    cartoonShape(cr, chip, kPink, 4, true, false);
}

void wheelIcon(cairo_t* cr, double s) {
    const Rgb cols[] = {kRed, kYellow, kBlue, kGreen, kPurple, kOrange};
    for (int i = 0; i < 6; ++i) {
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 0);
        // With the current point at the centre, cairo_arc adds the first straight edge itself and
        // closing the path adds the second. Six steps of 60 degrees fill the circle, one for each
        // entry in cols.
        cairo_arc(cr, 0, 0, s * 0.7, rad(i * 60), rad(i * 60 + 60));
        cairo_close_path(cr);
        setColor(cr, cols[i]);
        cairo_fill(cr);
    }
    const PathFn rim = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_arc(c, 0, 0, s * 0.7, 0, 2 * kPi);
    };
    // Gloss and outline go over all six sectors at once, so the wheel reads as one disc with no
    // ink between the colours.
    gloss(cr, rim);
    outline(cr, rim, 5);
    const PathFn hub = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_arc(c, 0, 0, s * 0.15, 0, 2 * kPi);
    };
    cartoonShape(cr, hub, kWhite, 4, false, false);
    const PathFn tick = [&](cairo_t* c) {
        cairo_move_to(c, -s * 0.15, -s * 0.95);
        cairo_line_to(c, s * 0.15, -s * 0.95);
        // The tip ends at -0.6 s, 0.1 s inside the rim at 0.7 s, so the tick has to be drawn after
        // the wheel.
        cairo_line_to(c, 0, -s * 0.6);
        cairo_close_path(c);
    };
    cartoonShape(cr, tick, kRed, 4, false, false);
}

void clawIcon(cairo_t* cr, double s) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -s);
    cairo_line_to(cr, 0, -s * 0.4);
    setColor(cr, kInk);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    const PathFn hub = [&](cairo_t* c) { roundedRect(c, -s * 0.3, -s * 0.5, s * 0.6, s * 0.3, s * 0.1); };
    // side is -1 and then 1 and multiplies every x, so one description gives both mirrored prongs.
    // The outer curve runs down to the tip and the inner one comes back up.
    for (int side = -1; side <= 1; side += 2) {
        const PathFn prong = [&](cairo_t* c) {
            cairo_move_to(c, side * s * 0.15, -s * 0.25);
            cairo_curve_to(c, side * s * 0.75, -s * 0.1, side * s * 0.7, s * 0.45, side * s * 0.2, s * 0.65);
            cairo_line_to(c, side * s * 0.18, s * 0.48);
            cairo_curve_to(c, side * s * 0.5, s * 0.35, side * s * 0.5, -s * 0.05, side * s * 0.05,
                           -s * 0.12);
            cairo_close_path(c);
        };
        cartoonShape(cr, prong, hex(0xc8d2e0), 4, true, false);
    }
    // The hub covers the tops of the prongs, which start at -0.25 s inside its span of -0.5 s to
    // -0.2 s; the egg then goes over the prongs so it looks held.
    cartoonShape(cr, hub, kRed, 4, true, false);
    const PathFn egg = [&](cairo_t* c) { eggPath(c, 0, s * 0.3, s * 0.45, s * 0.55); };
    cartoonShape(cr, egg, kPurple, 4, true, false);
}

struct SliceArt {
    Rgb colour;
    // Not owned: the text must outlive the struct, which the string literals in sliceFor do.
    const char* label;
    // A plain function pointer, so an icon can't carry captured state; it gets the context with
    // the origin at the icon's centre, and its size.
    void (*icon)(cairo_t*, double);
};

SliceArt sliceFor(std::string_view key) {
    if (key == "pinball") return {kBlue, "PINBALL", pinballIcon};
    if (key == "coinroll") return {kOrange, "COIN ROLL", coinIcon};
    if (key == "plinko") return {kGreen, "PLINKO", plinkoIcon};
    if (key == "wheel") return {kPurple, "PRIZE WHEEL", wheelIcon};
    // Any key not matched above, an empty one included, ends up here, so a new game needs its own
    // branch or it shows as a second claw slice.
    return {kRed, "CLAW", clawIcon};
}

// The picker wheel. The pointer stands above the centre; a slot of angle a is under it when the
// wheel is turned a degrees clockwise, so its slice is drawn (360 - a) degrees clockwise from the top.
void pickerWheel(cairo_t* cr, double w, double h) {
    // The 8 left at the edge holds the outer half of the final outline. On a 620 canvas R = 302,
    // rim = 30.2 and inner = 271.8.
    const double cx = w / 2, cy = h / 2, R = std::min(w, h) / 2 - 8;
    const double rim = R * 0.1, inner = R - rim;
    const PathFn disc = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_arc(c, cx, cy, R, 0, 2 * kPi);
    };
    softShadow(cr, disc, 4, 10, 0.3);
    cairo_new_path(cr);
    disc(cr);
    fillGradient(cr, disc, kYellow, 0.3, 0.25);

    for (const auto& slot : geo::kPickerSlots) {
        const SliceArt art = sliceFor(slot.gameKey);
        // A slot at 72 is drawn at 288, and turning the wheel 72 clockwise brings it to 360, the
        // top. fmod only folds the 360 that angle 0 gives back to 0.
        const double centre = std::fmod(360 - slot.angle, 360); // clockwise from the top
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // Positive angles turn clockwise because y grows downwards. From here to the matching
        // restore, each slice is drawn as if it were the top one.
        cairo_rotate(cr, rad(centre));
        // Slice spanning +-36 degrees about straight up.
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 0);
        // Runs from -126 to -54 degrees, with -90 as straight up. Five slices of 72 close the
        // circle, so the 36 must change if the number of slots does.
        cairo_arc(cr, 0, 0, inner, rad(-90 - 36), rad(-90 + 36));
        cairo_close_path(cr);
        cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, inner * 0.15, 0, 0, inner);
        const Rgb a = art.colour.lighter(0.35), b = art.colour.darker(0.1);
        cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
        cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
        cairo_set_source(cr, g);
        // Keeps the path so that the same slice can be outlined after the fill.
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        setColor(cr, kInk);
        cairo_set_line_width(cr, 6);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
        // Icon and label, upright when this slice is at the top.
        cairo_save(cr);
        // Moves the icon halfway out, about 136 of 271.8. The inner save and restore keep this
        // shift away from the label, which is placed from the wheel's centre.
        cairo_translate(cr, 0, -inner * 0.5);
        art.icon(cr, inner * 0.25);
        cairo_restore(cr);
        const double size = fitTextSize(cr, art.label, inner * 0.14, inner * 0.62);
        cartoonText(cr, art.label, 0, -inner * 0.82, size, kWhite, 3.5);
        cairo_restore(cr);
    }

    // Rim with light bulbs.
    cairo_new_path(cr);
    // A stroke spreads evenly to both sides of its path, so a circle at R - rim / 2 with width rim
    // covers exactly the band from inner to R.
    cairo_arc(cr, cx, cy, R - rim / 2, 0, 2 * kPi);
    setColor(cr, kRed);
    cairo_set_line_width(cr, rim);
    cairo_stroke(cr);
    for (int i = 0; i < 20; ++i) {
        // Bulbs stand 18 degrees apart, and the extra 9 puts the top midway between two of them,
        // at -99 and -81. An even count keeps white and yellow alternating all the way round.
        const double a = rad(i * 18 - 90 + 9);
        const PathFn bulb = [&](cairo_t* c) {
            cairo_new_sub_path(c);
            cairo_arc(c, cx + (R - rim / 2) * std::cos(a), cy + (R - rim / 2) * std::sin(a), rim * 0.28, 0,
                      2 * kPi);
        };
        cartoonShape(cr, bulb, i % 2 ? kYellow : kWhite, 2.5, false, false);
    }
    cairo_new_path(cr);
    // The red band has just covered the outer half of the slices' curved edges, so the ink line
    // between slices and rim is drawn again here.
    cairo_arc(cr, cx, cy, inner, 0, 2 * kPi);
    setColor(cr, kInk);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    outline(cr, disc, 8);

    // Hub.
    const PathFn hub = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_arc(c, cx, cy, R * 0.13, 0, 2 * kPi);
    };
    // Goes over the middle last, hiding the point where the slices' ink lines meet.
    cartoonShape(cr, hub, kYellow, 6);
    const PathFn star = [&](cairo_t* c) { starPath(c, cx, cy, R * 0.08, R * 0.035, 5); };
    cartoonShape(cr, star, kRed, 3, false, false);
}

// Pointer: a red arrow head pointing down, with a round cap.
void pointer(cairo_t* cr, double w, double h) {
    const PathFn arrow = [&](cairo_t* c) {
        cairo_move_to(c, w * 0.12, h * 0.3);
        // The curve doesn't reach its control points at 0.02 h; it peaks at 0.09 h, about 11 on
        // the 120 high canvas, which leaves room for the outline.
        cairo_curve_to(c, w * 0.12, h * 0.02, w * 0.88, h * 0.02, w * 0.88, h * 0.3);
        cairo_line_to(c, w * 0.5, h * 0.95);
        cairo_close_path(c);
    };
    cartoonShape(cr, arrow, kRed, 6);
    const PathFn cap = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_arc(c, w * 0.5, h * 0.28, w * 0.16, 0, 2 * kPi);
    };
    cartoonShape(cr, cap, kYellow, 4, true, false);
}

void houseIcon(cairo_t* cr, double r) {
    const PathFn house = [&](cairo_t* c) {
        cairo_move_to(c, 0, -r * 0.85);
        cairo_line_to(c, r * 0.9, -r * 0.05);
        cairo_line_to(c, r * 0.62, -r * 0.05);
        cairo_line_to(c, r * 0.62, r * 0.75);
        // The doorway is a notch in the outline, 0.36 r wide and going up to 0.25 r, so the
        // button's own colour shows through it and no separate door is drawn.
        cairo_line_to(c, r * 0.18, r * 0.75);
        cairo_line_to(c, r * 0.18, r * 0.25);
        cairo_line_to(c, -r * 0.18, r * 0.25);
        cairo_line_to(c, -r * 0.18, r * 0.75);
        cairo_line_to(c, -r * 0.62, r * 0.75);
        cairo_line_to(c, -r * 0.62, -r * 0.05);
        cairo_line_to(c, -r * 0.9, -r * 0.05);
        cairo_close_path(c);
    };
    fillGradient(cr, house, kWhite, 0, 0.1);
    outline(cr, house, r * 0.14);
}
} // namespace

void addPickerArt(std::vector<Picture>& out) {
    // The canvas is square, so the wheel's centre is also the picture's centre and turning the
    // picture about its middle keeps the wheel in place.
    out.push_back({"assets/images/buttons/wheel_picker.png", 620, 620, 1, pickerWheel});
    out.push_back({"assets/images/buttons/wheel_pointer.png", 100, 120, 1, pointer});
    out.push_back({"assets/images/buttons/home.png", 110, 110, 1, [](cairo_t* cr, double w, double h) {
                       roundButton(cr, w / 2, h / 2, w / 2, kTeal, houseIcon);
                   }});
}

} // namespace artgen

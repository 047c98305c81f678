// Main menu: background, logo, and the menu's buttons and switches.
#include "art.hpp"
#include "style.hpp"

#include <cmath>

namespace artgen {

namespace {

// Sunburst sky with hills and scattered little eggs and stars.
void menuBackground(cairo_t* cr, double w, double h) {
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.35, 0.75, 1.0);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.62, 0.9, 1.0);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    // cairo_set_source took its own reference to the gradient, so giving up ours here leaves the
    // context's source valid; without this call the pattern would leak.
    cairo_pattern_destroy(sky);

    // Rays from behind the logo.
    sunburst(cr, w / 2, h * 0.32, 24, kWhite, 0.13);

    // The seed is a constant and every position, size and tilt below is drawn from this one
    // sequence, so adding, removing or reordering a uniform() call moves the items that follow.
    Rng rng(7);
    const Rgb colours[] = {kPink, kYellow, kPurple, kOrange, kGreen, kRed, kTeal};
    for (int i = 0; i < 26; ++i) {
        // Separate declarators are evaluated left to right, so x takes its number before y; moving
        // both calls into one argument list would leave that order to the compiler.
        const double x = rng.uniform(20, w - 20), y = rng.uniform(20, h * 0.8);
        const double s = rng.uniform(16, 34);
        // Colour goes by i % 7 and shape by i % 3, so a pairing comes back only after 21 items: i
        // = 0 is a pink star, i = 3 an orange star, i = 21 a pink star again.
        const Rgb c = colours[i % 7];
        // Shapes are built round (0, 0), so the turn tilts each one in place; the save and restore
        // keep one item's shift and turn from adding to the next.
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, rng.uniform(-0.6, 0.6));
        if (i % 3 == 0) {
            const PathFn star = [&](cairo_t* c2) { starPath(c2, 0, 0, s * 0.7, s * 0.32, 5); };
            fillGradient(cr, star, c);
            outline(cr, star, 3);
        } else {
            const PathFn egg = [&](cairo_t* c2) { eggPath(c2, 0, 0, s * 0.8, s); };
            fillGradient(cr, egg, c);
            outline(cr, egg, 3);
        }
        cairo_restore(cr);
    }

    // Two rolling hills.
    const PathFn back = [&](cairo_t* c) {
        // The hills come after the scatter because they must cover items that sit low: y can reach
        // 0.8 h, 909 of 1136, while this crest starts at 0.78 h, 886, on the left edge.
        cairo_move_to(c, 0, h * 0.78);
        cairo_curve_to(c, w * 0.3, h * 0.7, w * 0.6, h * 0.83, w, h * 0.74);
        cairo_line_to(c, w, h);
        cairo_line_to(c, 0, h);
        cairo_close_path(c);
    };
    fillGradient(cr, back, hex(0x7fdc5a), 0.2, 0.2);
    outline(cr, back, 6);
    const PathFn front = [&](cairo_t* c) {
        // Bends the opposite way to the back hill: its first control point pulls down and its
        // second up, so the two crests don't run parallel. It has to be painted second to hide the
        // back hill's lower part.
        cairo_move_to(c, 0, h * 0.86);
        cairo_curve_to(c, w * 0.35, h * 0.93, w * 0.7, h * 0.8, w, h * 0.87);
        cairo_line_to(c, w, h);
        cairo_line_to(c, 0, h);
        cairo_close_path(c);
    };
    fillGradient(cr, front, hex(0x45b83a), 0.2, 0.25);
    outline(cr, front, 6);
}

// Painted back to front: ribbon, egg, stars, then the two lines of text, so each layer may overlap
// the ones before it.
void logo(cairo_t* cr, double w, double h) {
    // Ribbon banner behind the name.
    const PathFn ribbon = [&](cairo_t* c) {
        cairo_move_to(c, w * 0.03, h * 0.6);
        cairo_line_to(c, w * 0.14, h * 0.52);
        cairo_curve_to(c, w * 0.4, h * 0.62, w * 0.6, h * 0.62, w * 0.86, h * 0.52);
        cairo_line_to(c, w * 0.97, h * 0.6);
        // The ribbon's end is notched by stepping in from 0.97 w to 0.9 w and out again, 601 to
        // 558 and back on a 620 canvas; the left end mirrors it with 0.03 w and 0.1 w.
        cairo_line_to(c, w * 0.9, h * 0.74);
        cairo_line_to(c, w * 0.97, h * 0.88);
        cairo_curve_to(c, w * 0.62, h * 0.98, w * 0.38, h * 0.98, w * 0.03, h * 0.88);
        cairo_line_to(c, w * 0.1, h * 0.74);
        cairo_close_path(c);
    };
    cartoonShape(cr, ribbon, kRed, 7);

    // Big golden egg behind the title.
    cairo_save(cr);
    // Puts the origin at the egg's middle, so the zigzag below is measured from there, and in h on
    // both axes so that it keeps its shape if w changes.
    cairo_translate(cr, w * 0.5, h * 0.3);
    const PathFn egg = [&](cairo_t* c) { eggPath(c, 0, 0, h * 0.42, h * 0.54); };
    cartoonShape(cr, egg, kPink, 7);
    // Drops whatever path is still current, since it would otherwise be stroked along with the
    // zigzag.
    cairo_new_path(cr);
    cairo_move_to(cr, -h * 0.2, h * 0.02);
    // The first point is half a step on, the others a full step of 0.05 h. With h = 360 the line
    // starts at x = -72, then goes to -63, -45 and so on to 63; even i dips to y = 28.8, odd i
    // rises to 7.2.
    for (int i = 0; i < 8; ++i)
        cairo_line_to(cr, -h * 0.2 + (i + 0.5) * h * 0.05, h * ((i % 2) ? 0.02 : 0.08));
    setColor(cr, kWhite);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    cairo_restore(cr);
    const PathFn s1 = [&](cairo_t* c) { starPath(c, w * 0.2, h * 0.14, 30, 13, 5, -10); };
    const PathFn s2 = [&](cairo_t* c) { starPath(c, w * 0.82, h * 0.12, 24, 10, 5, 12); };
    cartoonShape(cr, s1, kYellow, 5);
    cartoonShape(cr, s2, kPink, 5);

    // The text here and in the cartoonText call must stay the same, as the size is worked out for
    // this exact string. At 620 by 360 the limits passed are 108 for size and 558 for width.
    const double size1 = fitTextSize(cr, "Prize Egg", h * 0.3, w * 0.9);
    cartoonText(cr, "Prize Egg", w * 0.5, h * 0.42, size1, kYellow, 6);
    const double size2 = fitTextSize(cr, "ARCADE", h * 0.2, w * 0.6);
    cartoonText(cr, "ARCADE", w * 0.5, h * 0.74, size2, kWhite, 5);
}

void playButton(cairo_t* cr, double w, double h) {
    // The label is left empty because the word is drawn further down, off centre at 0.62 w, to
    // leave room for the triangle on the left.
    pillButton(cr, w, h, kGreen, "");
    // Triangle and word side by side.
    const PathFn tri = [&](cairo_t* c) {
        cairo_move_to(c, w * 0.17, h * 0.26);
        cairo_line_to(c, w * 0.34, h * 0.47);
        cairo_line_to(c, w * 0.17, h * 0.68);
        cairo_close_path(c);
    };
    fillGradient(cr, tri, kWhite, 0, 0.1);
    outline(cr, tri, 5);
    cartoonText(cr, "PLAY", w * 0.62, h * 0.46, h * 0.44, kWhite, 5);
}

// Draws round (0, 0), so the caller moves the origin to the icon's centre first; sizes, line
// widths included, scale with r.
void speakerIcon(cairo_t* cr, double r, bool waves) {
    const PathFn body = [&](cairo_t* c) {
        cairo_move_to(c, -r * 0.8, -r * 0.3);
        cairo_line_to(c, -r * 0.35, -r * 0.3);
        cairo_line_to(c, r * 0.15, -r * 0.75);
        cairo_line_to(c, r * 0.15, r * 0.75);
        cairo_line_to(c, -r * 0.35, r * 0.3);
        cairo_line_to(c, -r * 0.8, r * 0.3);
        cairo_close_path(c);
    };
    fillGradient(cr, body, kWhite, 0, 0.1);
    outline(cr, body, r * 0.1);
    if (waves) {
        for (int i = 0; i < 2; ++i) {
            // Without an empty path, cairo_arc would first draw a line from the current point to
            // the start of the arc.
            cairo_new_path(cr);
            // Both arcs are centred on the cone's mouth at 0.15 r, with radii 0.4 r and 0.72 r.
            // The outer one ends at 0.15 + 0.72 + 0.12 (half the ink width) = 0.99 r, so a third
            // wave would pass r.
            cairo_arc(cr, r * 0.15, 0, r * (0.4 + 0.32 * i), -0.8, 0.8);
            setColor(cr, kInk);
            cairo_set_line_width(cr, r * 0.24);
            cairo_stroke(cr);
            // cairo_stroke cleared the path, so the arc is built again for the narrower white
            // line, which leaves 0.07 r of ink on either side.
            cairo_arc(cr, r * 0.15, 0, r * (0.4 + 0.32 * i), -0.8, 0.8);
            setColor(cr, kWhite);
            cairo_set_line_width(cr, r * 0.1);
            cairo_stroke(cr);
        }
    }
}

void noteIcon(cairo_t* cr, double r) {
    const PathFn note = [&](cairo_t* c) {
        // Each part starts its own subpath; otherwise the arc would be tied to the previous point
        // by a straight line.
        cairo_new_sub_path(c);
        cairo_save(c);
        cairo_translate(c, -r * 0.35, r * 0.5);
        cairo_scale(c, 1.3, 1);
        cairo_arc(c, 0, 0, r * 0.25, 0, 2 * kPi);
        // Restoring before anything is stroked means the 1.3 stretch shapes only the note head and
        // not the width of the outline.
        cairo_restore(c);
        cairo_new_sub_path(c);
        cairo_save(c);
        cairo_translate(c, r * 0.5, r * 0.35);
        cairo_scale(c, 1.3, 1);
        cairo_arc(c, 0, 0, r * 0.25, 0, 2 * kPi);
        cairo_restore(c);
        cairo_new_sub_path(c);
        // The stem runs from -0.75 r down to 0.5 r, the height of its head's centre, so the two
        // overlap without a gap; the other stem ends at its own head's 0.35 r in the same way.
        cairo_rectangle(c, -r * 0.12, -r * 0.75, r * 0.12, r * 1.25);
        cairo_new_sub_path(c);
        cairo_rectangle(c, r * 0.73, -r * 0.9, r * 0.12, r * 1.25);
        cairo_new_sub_path(c);
        cairo_move_to(c, -r * 0.12, -r * 0.75);
        cairo_line_to(c, r * 0.85, -r * 0.9);
        cairo_line_to(c, r * 0.85, -r * 0.62);
        cairo_line_to(c, -r * 0.12, -r * 0.47);
        cairo_close_path(c);
    };
    // Heads, stems and beam overlap and all run clockwise, so the winding rule fills them as one
    // solid shape. Under the even-odd rule the overlaps would turn into holes.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // The outline goes first and the white fill over it, which hides the ink lines where parts
    // cross and leaves about 0.1 r showing outside.
    outline(cr, note, r * 0.2);
    cairo_new_path(cr);
    note(cr);
    setColor(cr, kWhite);
    cairo_fill(cr);
}

// Meant to be called after the icon it crosses out. The wide ink stroke lies under the red one,
// leaving an edge of 0.09 r on each side.
void slash(cairo_t* cr, double r) {
    cairo_new_path(cr);
    cairo_move_to(cr, -r * 0.95, -r * 0.95);
    cairo_line_to(cr, r * 0.95, r * 0.95);
    setColor(cr, kInk);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, r * 0.42);
    cairo_stroke(cr);
    cairo_move_to(cr, -r * 0.95, -r * 0.95);
    cairo_line_to(cr, r * 0.95, r * 0.95);
    setColor(cr, kRed);
    cairo_set_line_width(cr, r * 0.24);
    cairo_stroke(cr);
}

void demoButton(cairo_t* cr, double w, double h) {
    // A star-burst badge with a little game pad.
    const PathFn burst = [&](cairo_t* c) { starPath(c, w / 2, h * 0.5, h * 0.47, h * 0.39, 16, 0); };
    cartoonShape(cr, burst, kOrange, 6);
    const PathFn pad = [&](cairo_t* c) { roundedRect(c, w * 0.33, h * 0.16, w * 0.34, h * 0.25, h * 0.1); };
    cartoonShape(cr, pad, kPurple, 5, true, false);
    // Two bars crossing at (0.42 w, 0.285 h) make the pad's cross. Both rectangles run the same
    // way round, so their overlap is filled too.
    cairo_new_path(cr);
    cairo_rectangle(cr, w * 0.38, h * 0.265, w * 0.08, h * 0.04);
    cairo_rectangle(cr, w * 0.405, h * 0.23, w * 0.03, h * 0.11);
    setColor(cr, kWhite);
    cairo_fill(cr);
    cairo_arc(cr, w * 0.58, h * 0.25, h * 0.025, 0, 2 * kPi);
    // This arc is joined to the first by a straight line. When filled, the line encloses no area
    // and doesn't show; with a stroke it would.
    cairo_arc(cr, w * 0.615, h * 0.31, h * 0.025, 0, 2 * kPi);
    setColor(cr, kYellow);
    cairo_fill(cr);
    cartoonText(cr, "DEMO", w / 2, h * 0.55, h * 0.2, kYellow, 4);
    cartoonText(cr, "GAME", w / 2, h * 0.74, h * 0.16, kWhite, 4);
}
} // namespace

// Only appends entries to out and leaves those already there; the drawing functions are stored
// here, not run.
void addMenuArt(std::vector<Picture>& out) {
    out.push_back({"assets/images/background/menu_background.png", 768, 1136, 1, menuBackground});
    out.push_back({"assets/images/buttons/logo.png", 620, 360, 1, logo});
    out.push_back({"assets/images/buttons/play.png", 320, 150, 1, playButton});
    out.push_back({"assets/images/buttons/gallery.png", 290, 120, 1,
                   [](cairo_t* cr, double w, double h) { pillButton(cr, w, h, kPurple, "GALLERY"); }});
    out.push_back({"assets/images/buttons/more_games.png", 290, 120, 1,
                   [](cairo_t* cr, double w, double h) { pillButton(cr, w, h, kOrange, "MORE GAMES"); }});
    out.push_back({"assets/images/buttons/sound.png", 130, 130, 1, [](cairo_t* cr, double w, double h) {
                       roundButton(cr, w / 2, h / 2, w / 2, kBlue,
                                   [](cairo_t* c, double r) { speakerIcon(c, r, true); });
                   }});
    // The off state uses grey and no waves, and the slash comes last so that it lies on top of the
    // speaker.
    out.push_back({"assets/images/buttons/sound_off.png", 130, 130, 1, [](cairo_t* cr, double w, double h) {
                       roundButton(cr, w / 2, h / 2, w / 2, kGrey, [](cairo_t* c, double r) {
                           speakerIcon(c, r, false);
                           slash(c, r);
                       });
                   }});
    out.push_back({"assets/images/buttons/music_on.png", 130, 130, 1, [](cairo_t* cr, double w, double h) {
                       roundButton(cr, w / 2, h / 2, w / 2, kPink, noteIcon);
                   }});
    out.push_back({"assets/images/buttons/music_off.png", 130, 130, 1, [](cairo_t* cr, double w, double h) {
                       roundButton(cr, w / 2, h / 2, w / 2, kGrey, [](cairo_t* c, double r) {
                           noteIcon(c, r);
                           slash(c, r);
                       });
                   }});
    out.push_back({"assets/images/buttons/demo_button.png", 260, 200, 1, demoButton});
}

} // namespace artgen

/*
 * Draws the shared cartoon look with cairo, from bare paths up to shaded shapes, text and whole
 * buttons. Shapes travel as PathFn callbacks, because filling, stroking or clipping uses up
 * cairo's current path and each layer has to build it again. Such a callback must therefore give
 * the same shape on every call. The context carries the rest of the state: source, font and line
 * settings persist after a helper returns unless it saves and restores them. Buttons are built by
 * layering cartoonShape, a pale rim and then the label or icon.
 */
#include "style.hpp"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {
const char* const kFontFamily = "Comic Neue";

// Leaves the path current after measuring it: fillGradient fills and gloss clips that same path
// without building it again. The extents cover the bare path, not the width of a later stroke.
void pathExtents(cairo_t* cr, const PathFn& path, double& x0, double& y0, double& x1, double& y1) {
    cairo_new_path(cr);
    path(cr);
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
}

// Adds the stops and makes the pattern the source; the context keeps it alive from then on.
void useGradient(cairo_t* cr, cairo_pattern_t* g, std::initializer_list<ColourStop> stops) {
    for (const ColourStop& s : stops)
        cairo_pattern_add_color_stop_rgba(g, s.at, s.colour.r, s.colour.g, s.colour.b, s.alpha);
    cairo_set_source(cr, g);
    // cairo_set_source took its own reference, so this drops only the one from creation; without
    // it each gradient would leak.
    cairo_pattern_destroy(g);
}
} // namespace

void setColor(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void linearSource(cairo_t* cr, double x0, double y0, double x1, double y1,
                  std::initializer_list<ColourStop> stops) {
    useGradient(cr, cairo_pattern_create_linear(x0, y0, x1, y1), stops);
}

void radialSource(cairo_t* cr, double cx0, double cy0, double r0, double cx1, double cy1, double r1,
                  std::initializer_list<ColourStop> stops) {
    useGradient(cr, cairo_pattern_create_radial(cx0, cy0, r0, cx1, cy1, r1), stops);
}

void circlePath(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Keeps opposite corners from overlapping: a 100 x 40 box asked for r = 30 gets 20, which
    // makes its ends half circles. The four arcs need no explicit sides, as cairo_arc draws a line
    // from the current point to its start.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotDeg) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // The -90 puts the first outer point straight up, since cairo's angle 0 points right. Five
        // points give ten vertices 36 degrees apart, alternating between the outer and inner
        // radius.
        const double a = (rotDeg - 90) * kPi / 180 + i * kPi / points;
        const double r = (i % 2 == 0) ? outer : inner;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// An egg: an ellipse whose lower half is a little wider than its upper half.
void eggPath(cairo_t* cr, double cx, double cy, double w, double h) {
    cairo_new_sub_path(cr);
    const int n = 96;
    for (int i = 0; i < n; ++i) {
        const double t = 2 * kPi * i / n;
        const double ny = -std::cos(t);                  // -1 top .. 1 bottom
        const double widen = 0.88 + 0.12 * (ny + 1) / 2; // narrower at the top
        const double x = cx + (w / 2) * std::sin(t) * widen;
        // The last term lowers the flanks but is zero at top and bottom, so the height stays
        // exactly h. Halfway round one side ny is 0, which gives a point 0.47 w from the centre
        // and 0.04 h below it.
        const double y = cy + (h / 2) * ny + (h * 0.04) * (1 - ny * ny);
        cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void heartPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + s * 0.45);
    // The curve only leans towards its control points, so the 0.9 s reach is never attained: each
    // half bulges about 0.52 s, and a heart of s = 100 is roughly 104 wide.
    cairo_curve_to(cr, cx - s * 0.9, cy - s * 0.1, cx - s * 0.45, cy - s * 0.75, cx, cy - s * 0.3);
    cairo_curve_to(cr, cx + s * 0.45, cy - s * 0.75, cx + s * 0.9, cy - s * 0.1, cx, cy + s * 0.45);
    cairo_close_path(cr);
}

void sunburst(cairo_t* cr, double cx, double cy, int rays, Rgb colour, double alpha) {
    const double reach = 2000;
    for (int i = 0; i < rays; ++i) {
        // Each wedge takes half of its step: 12 rays start 30 degrees apart and are 15 wide. All
        // wedges go into one path and one fill, so the path must be empty on entry or its old
        // contents are filled too.
        const double a0 = i * 2 * kPi / rays, a1 = a0 + kPi / rays;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + reach * std::cos(a0), cy + reach * std::sin(a0));
        cairo_line_to(cr, cx + reach * std::cos(a1), cy + reach * std::sin(a1));
        cairo_close_path(cr);
    }
    setColor(cr, colour, alpha);
    cairo_fill(cr);
}

void glow(cairo_t* cr, double cx, double cy, double inner, double outer, Rgb colour, double alpha) {
    // Inside the inner circle cairo extends the first stop, which keeps the middle at full alpha.
    radialSource(cr, cx, cy, inner, cx, cy, outer, {{0, colour, alpha}, {1, colour, 0}});
    cairo_new_path(cr);
    circlePath(cr, cx, cy, outer);
    cairo_fill(cr);
}

void fillGradient(cairo_t* cr, const PathFn& path, Rgb base, double light, double dark) {
    double x0, y0, x1, y1;
    pathExtents(cr, path, x0, y0, x1, y1);
    linearSource(cr, 0, y0, 0, y1, {{0, base.lighter(light)}, {0.55, base}, {1, base.darker(dark)}});
    cairo_fill(cr);
}

void outline(cairo_t* cr, const PathFn& path, double width, Rgb ink) {
    cairo_new_path(cr);
    path(cr);
    setColor(cr, ink);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// The line cap is inherited. After outline() it is round, which lengthens each dash by half the
// width at both ends: gaps of 0.08 r at width 0.06 r show as only 0.02 r.
void dashedStroke(cairo_t* cr, double on, double off, double width, Rgb colour, double alpha) {
    const double dash[] = {on, off};
    cairo_set_dash(cr, dash, 2, 0);
    setColor(cr, colour, alpha);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

void softShadow(cairo_t* cr, const PathFn& path, double dx, double dy, double alpha) {
    cairo_save(cr);
    // The shift must come before path() runs, because cairo fixes points in device space as they
    // are added. There is no blur; the softness comes from the low alpha alone.
    cairo_translate(cr, dx, dy);
    cairo_new_path(cr);
    path(cr);
    setColor(cr, kInk, alpha);
    cairo_fill(cr);
    cairo_restore(cr);
}

void cabinetShade(cairo_t* cr, double width, Rgb edge, Rgb middle) {
    linearSource(cr, 0, 0, width, 0, {{0, edge}, {0.5, middle}, {1, edge}});
    cairo_paint(cr);
}

void gloss(cairo_t* cr, const PathFn& path, double strength) {
    double x0, y0, x1, y1;
    pathExtents(cr, path, x0, y0, x1, y1);
    // A clip can only shrink, so the restore at the end is what lifts it. The path needs a real
    // width and height, as scaling by zero below puts the context into an error state.
    cairo_save(cr);
    cairo_clip(cr);
    const double w = x1 - x0, h = y1 - y0;
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, x0 + w * 0.5, y0 + h * 0.22);
    cairo_scale(cr, w * 0.42, h * 0.2);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    // Undoes the ellipse's scaling before the gradient is set, so its coordinates are plain user
    // space; the points already added stay put. The ellipse spans 0.02 h to 0.42 h, ending just
    // before the fade reaches zero at 0.45 h.
    cairo_restore(cr);
    linearSource(cr, 0, y0, 0, y0 + h * 0.45, {{0, kWhite, strength}, {1, kWhite, 0}});
    cairo_fill(cr);
    cairo_restore(cr);
}

void cartoonShape(cairo_t* cr, const PathFn& path, Rgb base, double lineWidth, bool withGloss,
                  bool withShadow) {
    if (withShadow) softShadow(cr, path, lineWidth * 0.4, lineWidth * 0.9, 0.22);
    cairo_new_path(cr);
    path(cr);
    fillGradient(cr, path, base);
    if (withGloss) gloss(cr, path);
    // Comes last so that the ink covers the edges of the fill and the highlight.
    outline(cr, path, lineWidth);
}

namespace {
void selectFont(cairo_t* cr, double size, bool bold) {
    cairo_select_font_face(cr, kFontFamily, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

// Path of `text` centred on (cx, cy) by its ink extents.
void textPath(cairo_t* cr, const std::string& text, double cx, double cy) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_new_path(cr);
    // Moves the text origin so that the ink box, not the baseline, is centred. With x_bearing 2,
    // width 40, y_bearing -30 and height 30, centring on (100, 50) starts at (78, 65), and the ink
    // covers 80 to 120 and 35 to 65.
    cairo_move_to(cr, cx - e.x_bearing - e.width / 2, cy - e.y_bearing - e.height / 2);
    cairo_text_path(cr, text.c_str());
}
} // namespace

// Measures once and scales in proportion: an advance of 200 at size 40 with 150 available gives
// 30. Text without any advance returns `size`, which avoids dividing by zero. The bold font stays
// selected on the context.
double fitTextSize(cairo_t* cr, const std::string& text, double size, double maxWidth) {
    selectFont(cr, size, true);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    if (e.x_advance <= maxWidth || e.x_advance <= 0) return size;
    return size * maxWidth / e.x_advance;
}

void cartoonText(cairo_t* cr, const std::string& text, double cx, double cy, double size, Rgb fill,
                 double lineWidth, Rgb ink) {
    cairo_save(cr);
    selectFont(cr, size, true);
    const PathFn path = [&](cairo_t* c) { textPath(c, text, cx, cy); };
    // Shadow, thick outline under the fill, then the gradient fill.
    softShadow(cr, path, lineWidth * 0.3, lineWidth * 0.7, 0.3);
    cairo_new_path(cr);
    path(cr);
    setColor(cr, ink);
    // Doubled because the stroke straddles the glyph edge and the fill then hides its inner half,
    // leaving lineWidth visible outside.
    cairo_set_line_width(cr, lineWidth * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_new_path(cr);
    path(cr);
    fillGradient(cr, path, fill, 0.45, 0.15);
    cairo_restore(cr);
}

void plainText(cairo_t* cr, const std::string& text, double cx, double cy, double size, Rgb fill, bool bold) {
    cairo_save(cr);
    selectFont(cr, size, bold);
    textPath(cr, text, cx, cy);
    setColor(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

void pillButton(cairo_t* cr, double w, double h, Rgb base, const std::string& label) {
    const double lw = std::max(3.0, h * 0.06);
    // The margin leaves room for the outline and shadow inside the box. For h = 100, lw is 6 and m
    // is 7.2: the body ends at 88, its outline at 91 and its shadow at 93.4.
    const double m = lw * 1.2;
    const PathFn body = [&](cairo_t* c) { roundedRect(c, m, m, w - 2 * m, h - 2 * m - lw * 0.8, h * 0.4); };
    cartoonShape(cr, body, base, lw);
    // A lighter inner rim gives the button some depth.
    cairo_new_path(cr);
    // Sits 1.6 lw inside the body on all four sides; the height loses 4.0 lw because the body
    // itself is already 0.8 lw shorter.
    roundedRect(cr, m + lw * 1.6, m + lw * 1.6, w - 2 * m - lw * 3.2, h - 2 * m - lw * 4.0, h * 0.32);
    setColor(cr, kWhite, 0.35);
    cairo_set_line_width(cr, lw * 0.6);
    cairo_stroke(cr);
    if (!label.empty()) {
        const double size = fitTextSize(cr, label, h * 0.46, w - 2 * m - h * 0.5);
        cartoonText(cr, label, w / 2, h / 2 - lw * 0.5, size, kWhite, lw * 0.7);
    }
}

void roundButton(cairo_t* cr, double cx, double cy, double r, Rgb base,
                 const std::function<void(cairo_t*, double)>& icon) {
    const double lw = std::max(3.0, r * 0.1);
    const PathFn body = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        // Shrinking by lw keeps everything within r: for r = 60 the body is 54, the outline
        // reaches 57 and the offset shadow just under 60.
        cairo_arc(c, cx, cy, r - lw, 0, 2 * kPi);
    };
    cartoonShape(cr, body, base, lw);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r - lw * 2.2, 0, 2 * kPi);
    setColor(cr, kWhite, 0.3);
    cairo_set_line_width(cr, lw * 0.5);
    cairo_stroke(cr);
    // An empty std::function would throw when called, so a button without an icon skips this. The
    // save and restore also contain line settings the icon changes, such as crossIcon's round cap.
    if (icon) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        icon(cr, r * 0.55);
        cairo_restore(cr);
    }
}

void crossIcon(cairo_t* cr, double r) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const double s = r * 0.4;
    cairo_move_to(cr, -s, -s);
    cairo_line_to(cr, s, s);
    cairo_move_to(cr, s, -s);
    cairo_line_to(cr, -s, s);
    cairo_set_line_width(cr, r * 0.34);
    setColor(cr, kInk);
    // Keeps the path for the narrower white stroke on top, which leaves an ink edge of 0.07 r on
    // each side.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, r * 0.2);
    setColor(cr, kWhite);
    cairo_stroke(cr);
}

} // namespace artgen

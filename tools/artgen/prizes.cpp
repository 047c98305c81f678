// The collectible prize toys. Every toy is drawn in a 100 x 100 box by a small shape function
// that only builds paths and asks the Pen to paint them; the Pen decides what painting means:
// full colour with gradients, outlines and highlights, or one of the two flat passes that make
// the blank silhouette. That way a toy and its blank can never drift apart.
#include "prizes.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace artgen {
namespace {

// Draws the numbered prizes and their blanks with cairo. drawPrize and drawPrizeBlank check the
// number and call drawShape, which sets up the 0..100 box, wraps the context in a Pen and runs the
// function that kShapes holds for that number. Shape functions work from back to front: they build
// a path, then call a Pen method that paints it and leaves the path empty. A blank runs the same
// function in two passes, then tones the result and puts a question mark where interiorSpot finds
// the most room.
constexpr double kPi = 3.14159265358979323846;
constexpr double kBox = 100.0;  // shape functions draw into 0..kBox on both axes
constexpr double kFill = 0.94;  // share of the picture that the 0..kBox box covers
constexpr double kLine = 3.2;   // outline width in box units (about 8 px at 256)
constexpr double kDetail = 2.4; // width of inked detail lines (mouths, seams)

struct Rgb {
    double r, g, b;
};

// Splits 0xRRGGBB into channels from 0 to 1: 0xff7f9e gives 1.0, about 0.498 and about 0.62.
constexpr Rgb rgb(std::uint32_t hex) {
    return {((hex >> 16) & 0xff) / 255.0, ((hex >> 8) & 0xff) / 255.0, (hex & 0xff) / 255.0};
}
// Straight blend per channel: t = 0 returns a and t = 1 returns b. t is used as given and has to
// stay within 0 to 1.
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb lighter(Rgb c, double t) {
    return mix(c, {1, 1, 1}, t);
}
Rgb darker(Rgb c, double t) {
    return mix(c, {0, 0, 0}, t);
}
double rad(double deg) {
    return deg * kPi / 180.0;
}

constexpr Rgb kInk = rgb(0x2b2238);
constexpr Rgb kWhite = rgb(0xffffff);
constexpr Rgb kCheek = rgb(0xff7f9e);
constexpr Rgb kGlass = rgb(0x8fd8f8);
constexpr Rgb kBlankRim = rgb(0x5a6684);
constexpr Rgb kBlankBody = rgb(0x93a1bf);

// Rim: every fill and stroke in the rim colour, outlines included, giving the full silhouette.
// Body: fills without outlines on top of that, leaving a rim of half an outline around the edge
// and wiping out every inner line.
enum class Pass { Colour, Rim, Body };

// The bits can be combined. An explicit value replaces the default of fill(), which is kOutline,
// so fill(c, kFlat) or fill(c, 0) draws no ink line; write kOutline | kUnion to keep it.
enum FillFlags : unsigned {
    kOutline = 1, // ink line along the edge
    kShine = 2,   // soft white highlight clipped to the shape
    kUnion = 4,   // overlapping sub-paths form one shape: outline only around the union
    kEvenOdd = 8, // holes (donut, rings)
    kFlat = 16,   // one colour, no gradient
};

// Wraps a cairo context that it neither references nor destroys, so the context must outlive the
// Pen. The path methods collect sub-paths, and a paint or clip call then uses them up; to fill,
// clip and outline one shape, its path has to be built three times. Coordinates follow cairo, with
// y growing downwards.
class Pen {
public:
    Pen(cairo_t* cr, Pass pass) : cr_(cr), pass_(pass) {}
    cairo_t* cr() const { return cr_; }
    bool colour() const { return pass_ == Pass::Colour; }

    // Path building: each call appends to the current path.
    void circle(double x, double y, double r) {
        cairo_new_sub_path(cr_);
        cairo_arc(cr_, x, y, r, 0, 2 * kPi);
        cairo_close_path(cr_);
    }
    void ellipse(double x, double y, double rx, double ry, double deg = 0) {
        // The transform covers the path building alone. Cairo stores the points already
        // transformed, so after the restore a later stroke has an even width instead of one
        // stretched by rx and ry. Both radii must be non-zero, or the matrix can't be inverted.
        cairo_save(cr_);
        cairo_translate(cr_, x, y);
        cairo_rotate(cr_, rad(deg));
        cairo_scale(cr_, rx, ry);
        cairo_new_sub_path(cr_);
        cairo_arc(cr_, 0, 0, 1, 0, 2 * kPi);
        cairo_close_path(cr_);
        cairo_restore(cr_);
    }
    // Four quarter circles, joined by the lines cairo adds between arcs, starting at the top
    // right. r = 0 gives a plain rectangle, which the bands use; r should not exceed half the
    // shorter side.
    void rrect(double x, double y, double w, double h, double r) {
        cairo_new_sub_path(cr_);
        cairo_arc(cr_, x + w - r, y + r, r, -kPi / 2, 0);
        cairo_arc(cr_, x + w - r, y + h - r, r, 0, kPi / 2);
        cairo_arc(cr_, x + r, y + h - r, r, kPi / 2, kPi);
        cairo_arc(cr_, x + r, y + r, r, kPi, 1.5 * kPi);
        cairo_close_path(cr_);
    }
    void poly(std::initializer_list<double> xy) {
        cairo_new_sub_path(cr_);
        // Reads the list as x, y pairs; a leftover single number at the end is ignored. The first
        // line_to after new_sub_path acts as a move_to, since there is no current point.
        for (auto it = xy.begin(); it != xy.end() && it + 1 != xy.end(); it += 2)
            cairo_line_to(cr_, it[0], it[1]);
        cairo_close_path(cr_);
    }
    void polyline(std::initializer_list<double> xy) {
        cairo_new_sub_path(cr_);
        for (auto it = xy.begin(); it != xy.end() && it + 1 != xy.end(); it += 2)
            cairo_line_to(cr_, it[0], it[1]);
    }
    void move(double x, double y) { cairo_move_to(cr_, x, y); }
    void line(double x, double y) { cairo_line_to(cr_, x, y); }
    void curve(double x1, double y1, double x2, double y2, double x3, double y3) {
        cairo_curve_to(cr_, x1, y1, x2, y2, x3, y3);
    }
    // Angles are in degrees here and grow clockwise on screen, because y points down: 180 to 360
    // is an upper half circle and 0 to 180 a lower one. If there is a current point, cairo first
    // draws a line to the start of the arc, which the shapes rely on for joined edges.
    void arc(double x, double y, double r, double a0, double a1) {
        cairo_arc(cr_, x, y, r, rad(a0), rad(a1));
    }
    // Runs the other way round: 180 down to 0 passes through 90 and so also gives a lower half
    // circle, but from left to right.
    void arcNeg(double x, double y, double r, double a0, double a1) {
        cairo_arc_negative(cr_, x, y, r, rad(a0), rad(a1));
    }
    void close() { cairo_close_path(cr_); }

    // Painting: each call consumes the current path.
    void fill(Rgb c, unsigned flags = kOutline) {
        // The rule is context state, so it is set on entry and put back to winding before
        // returning; flat() and clip() depend on that.
        cairo_set_fill_rule(cr_, (flags & kEvenOdd) ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        const bool outline = flags & kOutline;
        const double unionLine = 2 * kLine; // stroked under the fill, so only its outer half shows
        // In the blank passes the colour c, the highlight and the gradient are ignored. Rim
        // fattens the fill by the outline, Body leaves it at its bare size, and the difference is
        // what stays visible as the rim: 1.6 units normally, 3.2 for a union.
        if (pass_ != Pass::Colour) {
            set(pass_ == Pass::Rim ? kBlankRim : kBlankBody);
            if (pass_ == Pass::Rim && outline) {
                cairo_set_line_width(cr_, (flags & kUnion) ? unionLine : kLine);
                cairo_stroke_preserve(cr_);
            }
            cairo_fill(cr_);
            cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
            return;
        }
        // Kept because cairo_clip and glint below both discard the current path, which the outline
        // still needs.
        cairo_path_t* path = cairo_copy_path(cr_);
        // The union line is stroked before the fill. The fill then covers the inner half, along
        // with the lines where sub-paths cross, and 3.2 of the 6.4 units remain outside.
        if (outline && (flags & kUnion)) {
            set(kInk);
            cairo_set_line_width(cr_, unionLine);
            cairo_stroke_preserve(cr_);
        }
        double x1, y1, x2, y2;
        cairo_path_extents(cr_, &x1, &y1, &x2, &y2);
        if (flags & kFlat) {
            set(c);
        } else {
            shade(c, x1, y1, x2, y2);
        }
        cairo_fill_preserve(cr_);
        if (flags & kShine) {
            cairo_save(cr_);
            // The clip keeps the highlight inside the shape. It sits up and to the left, at 30% of
            // the width and 24% of the height of the bounding box, so a 100 by 50 box at the
            // origin gets it at (30, 12) with radii 17 and 4.5.
            cairo_clip(cr_);
            const double w = x2 - x1, h = y2 - y1;
            glint(x1 + 0.3 * w, y1 + 0.24 * h, 0.17 * w, 0.09 * h, -30);
            cairo_restore(cr_);
            cairo_new_path(cr_);
            cairo_append_path(cr_, path);
        }
        if (outline && !(flags & kUnion)) {
            set(kInk);
            cairo_set_line_width(cr_, kLine);
            cairo_stroke(cr_);
        } else {
            cairo_new_path(cr_);
        }
        cairo_path_destroy(path);
        cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
    }
    void shine(Rgb c, unsigned flags = kOutline) { fill(c, flags | kShine); }
    // A flat patch without outline: spots, cheeks, stripes.
    void flat(Rgb c, double alpha = 1.0) {
        // alpha counts in the colour pass alone. In a blank the patch is solid, so a translucent
        // part that sticks out of the toy, such as the beam of ufo, becomes part of the
        // silhouette.
        if (pass_ != Pass::Colour) {
            set(pass_ == Pass::Rim ? kBlankRim : kBlankBody);
            cairo_fill(cr_);
            return;
        }
        cairo_set_source_rgba(cr_, c.r, c.g, c.b, alpha);
        cairo_fill(cr_);
    }
    // A thick outlined stroke that reads as a solid part: arms, stems, strings, tentacles.
    void tube(Rgb c, double w) {
        if (pass_ != Pass::Colour) {
            set(pass_ == Pass::Rim ? kBlankRim : kBlankBody);
            // Matches the colour version: the ink there is w + 3.2 wide, so Rim takes the same
            // width and Body w, which leaves 1.6 units of rim on either side.
            cairo_set_line_width(cr_, pass_ == Pass::Rim ? w + kLine : w);
            cairo_stroke(cr_);
            return;
        }
        set(kInk);
        // Two strokes make the outline: ink at w + 3.2, then colour at w - 3.2, which leaves 3.2
        // units of ink per side. A tube of 12 has a coloured core of 8.8; w has to be larger than
        // kLine for a core to exist.
        cairo_set_line_width(cr_, w + kLine);
        cairo_stroke_preserve(cr_);
        double x1, y1, x2, y2;
        // Measured while the wide line width is still set, so the gradient covers the whole tube
        // and not just its centre line.
        cairo_stroke_extents(cr_, &x1, &y1, &x2, &y2);
        shade(c, x1, y1, x2, y2);
        cairo_set_line_width(cr_, w - kLine);
        cairo_stroke(cr_);
    }
    // A plain line: seams, whiskers, mouths. In the blank it stays a thin rim-coloured line.
    void stroke(Rgb c, double w = kDetail) {
        // The path is dropped even though nothing is painted; if it stayed, it would be added to
        // the next shape. Lines inside the silhouette vanish under the Body fills, while those
        // that reach past it, such as whiskers, remain as rim lines.
        if (pass_ == Pass::Body) {
            cairo_new_path(cr_);
            return;
        }
        if (pass_ == Pass::Rim) c = kBlankRim;
        set(c);
        cairo_set_line_width(cr_, w);
        cairo_stroke(cr_);
    }
    // Ink outline of the current path, for shapes whose inside was painted piecewise.
    void outline(double w = kLine) {
        if (pass_ == Pass::Body) {
            cairo_new_path(cr_);
            return;
        }
        set(pass_ == Pass::Rim ? kBlankRim : kInk);
        cairo_set_line_width(cr_, w);
        cairo_stroke(cr_);
    }
    // A soft white highlight, only in colour.
    void glint(double x, double y, double rx, double ry, double deg = -30) {
        // The highlight begins a path of its own and so wipes a pending one in colour, but leaves
        // it alone in the blank passes. Call it when no path is waiting, or the passes would
        // differ. Radii of zero or less are refused because they would make the scale below
        // singular.
        if (!colour() || rx <= 0 || ry <= 0) return;
        cairo_save(cr_);
        cairo_translate(cr_, x, y);
        cairo_rotate(cr_, rad(deg));
        cairo_scale(cr_, rx, ry);
        cairo_new_path(cr_);
        cairo_arc(cr_, 0, 0, 1, 0, 2 * kPi);
        cairo_pattern_t* pat = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
        cairo_pattern_add_color_stop_rgba(pat, 0, 1, 1, 1, 0.9);
        cairo_pattern_add_color_stop_rgba(pat, 0.55, 1, 1, 1, 0.75);
        cairo_pattern_add_color_stop_rgba(pat, 1, 1, 1, 1, 0);
        cairo_set_source(cr_, pat);
        cairo_fill(cr_);
        cairo_pattern_destroy(pat);
        cairo_restore(cr_);
    }
    // Clip further drawing to the current path until unclip().
    void clip() {
        // The save is what unclip() undoes, so the two must be paired, and a save made in between
        // has to be restored first. The clip consumes the path, like the painting calls.
        cairo_save(cr_);
        cairo_clip(cr_);
    }
    void unclip() { cairo_restore(cr_); }

private:
    void set(Rgb c) { cairo_set_source_rgb(cr_, c.r, c.g, c.b); }
    // Light falls from the upper left: a radial gradient from a lighter tint to a darker shade.
    void shade(Rgb c, double x1, double y1, double x2, double y2) {
        const double w = x2 - x1, h = y2 - y1;
        // The light centre lies 36% across and 28% down the box. For a 100 by 100 shape at the
        // origin that is (36, 28) with a radius of 90.01; the 0.01 keeps the radius above zero for
        // a path without extent.
        const double cx = x1 + 0.36 * w, cy = y1 + 0.28 * h;
        cairo_pattern_t* pat = cairo_pattern_create_radial(cx, cy, 0, cx, cy, 0.9 * std::fmax(w, h) + 0.01);
        const Rgb a = lighter(c, 0.32), b = darker(c, 0.2);
        cairo_pattern_add_color_stop_rgb(pat, 0, a.r, a.g, a.b);
        cairo_pattern_add_color_stop_rgb(pat, 0.5, c.r, c.g, c.b);
        cairo_pattern_add_color_stop_rgb(pat, 1, b.r, b.g, b.b);
        cairo_set_source(cr_, pat);
        cairo_pattern_destroy(pat);
    }

    cairo_t* cr_;
    Pass pass_;
};

// Small deterministic generator for scattered details (sprinkles, seeds).
class Lcg {
public:
    // Shapes derive the seed from nothing but the variant, because a toy runs once per pass and
    // the scattered parts must land on the same places each time.
    explicit Lcg(std::uint32_t seed) : s_(seed) {}
    double next() {
        s_ = s_ * 1664525u + 1013904223u;
        // Drops the low 8 bits, the weakest ones in this kind of generator, and divides the other
        // 24 by 2^24, which gives values from 0 up to but not including 1. Overflow of the
        // unsigned product wraps by definition.
        return (s_ >> 8) / 16777216.0;
    }
    double range(double a, double b) { return a + (b - a) * next(); }

private:
    std::uint32_t s_;
};

// ---------------------------------------------------------------------------------------------
// Face parts shared by the characters.

void eyes(Pen& p, double x1, double x2, double y, double r) {
    // Side views pass the same x twice, which paints one eye over itself. For r = 5 the pupil is 5
    // by 6, with a 2.1 highlight up and left of the centre and a 0.9 one down and right.
    for (double x : {x1, x2}) {
        p.ellipse(x, y, r, r * 1.2);
        p.fill(kInk, kFlat);
        p.circle(x - r * 0.32, y - r * 0.42, r * 0.42);
        p.flat(kWhite);
        p.circle(x + r * 0.35, y + r * 0.45, r * 0.18);
        p.flat(kWhite);
    }
}

// The control points hang w / 2.6 below the ends, and a cubic like this reaches three quarters of
// that depth: a smile 12 wide dips about 3.5 units.
void smile(Pen& p, double x, double y, double w) {
    p.move(x - w / 2, y);
    p.curve(x - w / 4, y + w / 2.6, x + w / 4, y + w / 2.6, x + w / 2, y);
    p.stroke(kInk);
}

// The patches are half transparent. With x1 equal to x2, as in side views, both land on one spot
// and add up to 75% opacity.
void cheeks(Pen& p, double x1, double x2, double y, double r) {
    for (double x : {x1, x2}) {
        p.ellipse(x, y, r, r * 0.65);
        p.flat(kCheek, 0.5);
    }
}

// A scoop with a scalloped lower edge (ice cream, frosting).
void scoop(Pen& p, double cx, double cy, double r, Rgb c) {
    // The path runs over the dome from left to right, down the right side and back along the
    // bumps. A bump is half a radius wide: with r = 26 they are 13 wide and centred 19.5 and 6.5
    // right of cx, then 6.5 and 19.5 left of it.
    p.move(cx - r, cy);
    p.arc(cx, cy, r, 180, 360);
    p.line(cx + r, cy + r * 0.42);
    const int bumps = 4;
    const double bw = 2 * r / bumps;
    for (int i = 0; i < bumps; ++i)
        p.arc(cx + r - bw * (i + 0.5), cy + r * 0.42, bw / 2, 0, 180);
    p.close();
    p.shine(c);
}

// Crescent: circle A with circle B bitten out of it.
void crescentPath(Pen& p, double ax, double ay, double ra, double bx, double by, double rb) {
    // a is the distance from A's centre to the line through the two crossing points and h is half
    // the length of that line. For the moon's circles, d is about 26.8, a about 23.7 and h about
    // 35.9. The centres must differ, since d is a divisor.
    const double dx = bx - ax, dy = by - ay, d = std::hypot(dx, dy);
    const double a = (ra * ra - rb * rb + d * d) / (2 * d);
    // Clamped so that rounding, or circles that do not meet, gives 0 and not the root of a
    // negative number.
    const double h = std::sqrt(std::fmax(0.0, ra * ra - a * a));
    const double mx = ax + a * dx / d, my = ay + a * dy / d;
    const double p1x = mx + h * dy / d, p1y = my - h * dx / d;
    const double p2x = mx - h * dy / d, p2y = my + h * dx / d;
    const double a1 = std::atan2(p1y - ay, p1x - ax), a2 = std::atan2(p2y - ay, p2x - ax);
    const double b1 = std::atan2(p1y - by, p1x - bx), b2 = std::atan2(p2y - by, p2x - bx);
    cairo_t* cr = p.cr();
    cairo_new_sub_path(cr);
    // The directions pick which side of each circle is used: the first arc goes backwards, the
    // long way round A on the side away from B, and the second returns along the part of B's edge
    // that lies inside A.
    cairo_arc_negative(cr, ax, ay, ra, a1, a2);
    cairo_arc(cr, bx, by, rb, b2, b1);
    cairo_close_path(cr);
}

// Ten corners, 36 degrees apart, alternate between the outer and inner radius. The -90 puts the
// first outer point at the top; rotDeg turns the star clockwise from there.
void star(Pen& p, double cx, double cy, double ro, double ri, double rotDeg = 0) {
    cairo_new_sub_path(p.cr());
    for (int i = 0; i < 10; ++i) {
        const double a = rad(rotDeg - 90 + 36 * i);
        const double r = (i % 2) ? ri : ro;
        p.line(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    p.close();
}

void wheel(Pen& p, double x, double y, double r, Rgb hub) {
    p.circle(x, y, r);
    p.fill(rgb(0x3a3546));
    p.circle(x, y, r * 0.48);
    p.shine(hub);
}

// ---------------------------------------------------------------------------------------------
// The toys. Variant 0 and 1 of a shape differ in colours and in at least one feature.

void cat(Pen& p, int v) {
    const Rgb fur = v ? rgb(0xa7aec4) : rgb(0xf7953a);
    // Ears come before the head so that the head hides their lower edges; s mirrors one set of
    // numbers around x = 50.
    for (int s : {-1, 1}) {
        p.poly({50 + s * 36.0, 44, 50 + s * 32.0, 8, 50 + s * 8.0, 28});
        p.fill(fur);
        p.poly({50 + s * 30.0, 34, 50 + s * 29.0, 17, 50 + s * 16.0, 28});
        p.flat(rgb(0xf9a9bd));
    }
    p.ellipse(50, 58, 42, 33);
    p.shine(fur);
    if (v == 0) {
        for (double x : {40.0, 50.0, 60.0}) {
            p.move(x, 26);
            p.line(x + (50 - x) * 0.2, 36);
            p.stroke(darker(fur, 0.25), 3.2);
        }
    }
    eyes(p, 35, 65, 55, 5);
    cheeks(p, 26, 74, 66, 5.5);
    p.poly({45.5, 63, 54.5, 63, 50, 68});
    p.fill(rgb(0xf0708a), kFlat);
    p.move(42, 70);
    p.curve(45, 74, 49, 73, 50, 69);
    p.curve(51, 73, 55, 74, 58, 70);
    p.stroke(kInk);
    // Whiskers run to 47 units from the middle, 5 past the edge of the head at 42, so their tips
    // also show in the blank, as rim-coloured lines.
    for (int s : {-1, 1}) {
        p.move(50 + s * 24.0, 64);
        p.line(50 + s * 47.0, 59);
        p.move(50 + s * 24.0, 69);
        p.line(50 + s * 46.0, 73);
        p.stroke(kInk, 1.8);
    }
    if (v == 1) { // bow on the ear
        const Rgb bow = rgb(0xff5c8a);
        p.poly({74, 22, 60, 12, 62, 32});
        p.fill(bow);
        p.poly({74, 22, 88, 12, 86, 32});
        p.fill(bow);
        p.circle(74, 22, 5);
        p.shine(bow);
    }
}

void rocket(Pen& p, int v) {
    const Rgb hull = v ? rgb(0xbfe3ff) : rgb(0xf4f1ea);
    const Rgb trim = v ? rgb(0x8a5cf0) : rgb(0xe8413c);
    // flame
    p.move(39, 78);
    p.curve(38, 88, 46, 94, 50, 99);
    p.curve(54, 94, 62, 88, 61, 78);
    p.close();
    p.fill(rgb(0xff9a2e));
    p.move(44, 78);
    p.curve(44, 85, 48, 89, 50, 93);
    p.curve(52, 89, 56, 85, 56, 78);
    p.close();
    p.fill(rgb(0xffe45c), 0);
    // fins
    for (int s : {-1, 1}) {
        p.move(50 + s * 14.0, 50);
        p.curve(50 + s * 30.0, 58, 50 + s * 34.0, 72, 50 + s * 32.0, 86);
        p.line(50 + s * 16.0, 76);
        p.close();
        p.fill(trim);
    }
    // A lambda, because fill, clip and outline each use up the path. Parts with bands or patterns
    // follow this order: fill without outline, clip, paint the inside, unclip, then outline on top
    // so that ink covers the clipped edges.
    auto body = [&] {
        p.move(50, 3);
        p.curve(70, 16, 72, 52, 64, 80);
        p.line(36, 80);
        p.curve(28, 52, 30, 16, 50, 3);
        p.close();
    };
    body();
    p.shine(hull, 0);
    body();
    p.clip();
    p.rrect(0, 0, 100, 25, 0);
    p.fill(trim, 0);
    p.move(20, 25);
    p.line(80, 25);
    p.stroke(kInk);
    p.rrect(0, 72, 100, 30, 0);
    p.fill(trim, 0);
    p.unclip();
    body();
    p.outline();
    p.circle(50, 46, 11);
    p.fill(rgb(0xc9ced8));
    p.circle(50, 46, 7);
    p.shine(kGlass);
    p.move(50, 83);
    p.line(50, 94);
    p.tube(trim, 7);
}

void iceCream(Pen& p, int v) {
    const Rgb cone = rgb(0xe9b467);
    p.poly({28, 56, 72, 56, 50, 98});
    p.fill(cone);
    p.poly({28, 56, 72, 56, 50, 98});
    p.clip();
    // Both directions of the waffle grid go into one path and are stroked once. The lines reach
    // above and below the cone, and the clip cuts them to its shape.
    for (int i = -3; i < 5; ++i) {
        p.move(20 + i * 10.0, 50);
        p.line(50 + i * 10.0, 100);
        p.move(80 - i * 10.0, 50);
        p.line(50 - i * 10.0, 100);
    }
    p.stroke(darker(cone, 0.25), 1.8);
    p.unclip();
    if (v == 0) {
        scoop(p, 50, 42, 26, rgb(0xff9ec4));
        p.move(50, 14);
        p.curve(52, 8, 56, 4, 62, 2);
        p.stroke(rgb(0x6b3f2a), 2.6);
        p.circle(50, 17, 7.5);
        p.shine(rgb(0xe8283c));
        // Fixed seed, so the sprinkles fall on the same places in the colour, Rim and Body passes.
        // The angles 200 to 340 cover the upper part of the scoop.
        Lcg r(7);
        const Rgb dots[] = {rgb(0xfff176), rgb(0x64d8ff), rgb(0xffffff)};
        for (int i = 0; i < 10; ++i) {
            const double a = r.range(200, 340), d = r.range(8, 20);
            p.ellipse(50 + d * std::cos(rad(a)), 44 + d * std::sin(rad(a)) * 0.9, 2.6, 1.2, r.range(0, 180));
            p.flat(dots[i % 3]);
        }
    } else {
        scoop(p, 50, 48, 25, rgb(0x8ee6b8));
        for (int i = 0; i < 5; ++i) { // chocolate chips
            const double xs[] = {38, 52, 63, 44, 58}, ys[] = {40, 36, 46, 52, 55};
            p.ellipse(xs[i], ys[i], 2.6, 1.8, i * 40.0);
            p.flat(rgb(0x5a3a28));
        }
        scoop(p, 50, 25, 19, rgb(0x9a5b3c));
        p.poly({50, 2, 44, 12, 56, 12});
        p.fill(rgb(0xffd34a));
    }
}

void sportsBall(Pen& p, int v) {
    if (v == 0) { // football with pentagons
        p.circle(50, 50, 45);
        p.fill(kWhite);
        p.circle(50, 50, 45);
        p.clip();
        auto pent = [&](double cx, double cy, double r, double rot) {
            cairo_new_sub_path(p.cr());
            for (int i = 0; i < 5; ++i)
                p.line(cx + r * std::cos(rad(rot + 72 * i)), cy + r * std::sin(rad(rot + 72 * i)));
            p.close();
        };
        pent(50, 50, 13, -90);
        for (int i = 0; i < 5; ++i) {
            const double a = rad(-90 + 36 + 72 * i);
            // The outer pentagons sit 40 units from the middle, between the corners of the central
            // one, each with a corner pointing inwards. They reach about 51 units out, past the
            // ball's 45, and the clip cuts them off at its edge.
            pent(50 + 40 * std::cos(a), 50 + 40 * std::sin(a), 13, -90 + 36 + 72 * i + 36);
        }
        p.fill(rgb(0x2f3040), kFlat);
        for (int i = 0; i < 5; ++i) {
            const double a = rad(-90 + 72 * i), b = rad(-90 + 36 + 72 * i);
            p.move(50 + 13 * std::cos(a), 50 + 13 * std::sin(a));
            p.line(50 + 28 * std::cos(a), 50 + 28 * std::sin(a));
            p.line(50 + 40 * std::cos(b - 0.35), 50 + 40 * std::sin(b - 0.35));
            p.move(50 + 28 * std::cos(a), 50 + 28 * std::sin(a));
            p.line(50 + 40 * std::cos(a - 0.28 - 0.35 * 2 + 0.45),
                   50 + 40 * std::sin(a - 0.28 - 0.35 * 2 + 0.45));
        }
        p.stroke(rgb(0x2f3040), 2);
        p.unclip();
        // The outline follows unclip(), since the clip would cut off its outer half.
        p.circle(50, 50, 45);
        p.outline();
        p.glint(33, 28, 10, 6);
    } else { // basketball
        const Rgb orange = rgb(0xf27a2a);
        p.circle(50, 50, 45);
        p.fill(orange);
        p.circle(50, 50, 45);
        p.clip();
        p.move(50, 0);
        p.line(50, 100);
        p.move(0, 50);
        p.line(100, 50);
        p.move(20, 10);
        p.curve(38, 30, 38, 70, 20, 90);
        p.move(80, 10);
        p.curve(62, 30, 62, 70, 80, 90);
        p.stroke(kInk, 2.6);
        p.unclip();
        p.circle(50, 50, 45);
        p.outline();
        p.glint(32, 27, 10, 6);
    }
}

void robot(Pen& p, int v) {
    const Rgb metal = v ? rgb(0xf0625a) : rgb(0x9cc3e8);
    const Rgb accent = v ? rgb(0xffd54a) : rgb(0xff8a3d);
    p.move(50, 20);
    p.line(50, 8);
    p.stroke(kInk, 2.6);
    p.circle(50, 7, 5);
    p.shine(accent);
    for (int s : {-1, 1}) { // arms
        p.move(50 + s * 30.0, 62);
        p.line(50 + s * 42.0, 74);
        p.tube(darker(metal, 0.1), 9);
        p.circle(50 + s * 42.0, 78, 6);
        p.fill(accent);
    }
    p.rrect(26, 56, 48, 34, 7);
    p.shine(metal);
    p.rrect(36, 64, 28, 16, 4);
    p.fill(rgb(0x4a5870));
    const Rgb leds[] = {rgb(0x6cf08a), rgb(0xffd54a), rgb(0xff6a6a)};
    for (int i = 0; i < 3; ++i) {
        p.circle(43 + i * 7.0, 72, 2.6);
        p.fill(leds[i], kFlat);
    }
    // The bolts are 8 wide and centred 31 units from the middle, so they span 77 to 85 on the
    // right. The head drawn next covers them up to x = 80 and leaves 5 units showing.
    for (int s : {-1, 1}) { // ear bolts
        p.rrect(50 + s * 31.0 - 4, 30, 8, 12, 3);
        p.fill(accent);
    }
    if (v == 0) {
        p.rrect(20, 18, 60, 40, 10);
    } else {
        p.move(20, 54);
        p.line(20, 40);
        p.arc(50, 40, 30, 180, 360);
        p.line(80, 54);
        p.close();
    }
    p.shine(metal);
    p.rrect(27, 27, 46, 22, 8);
    p.fill(rgb(0x33405a));
    p.circle(39, 38, 5.5);
    p.circle(61, 38, 5.5);
    p.fill(rgb(0x7ff3ff), kFlat);
    p.glint(37, 36, 2.5, 2);
    p.glint(59, 36, 2.5, 2);
    p.move(44, 45);
    p.line(56, 45);
    p.stroke(rgb(0x7ff3ff), 2);
}

void trex(Pen& p, int v) {
    const Rgb skin = v ? rgb(0xb07ae8) : rgb(0x6dc35a);
    const Rgb belly = v ? rgb(0xf2d7ff) : rgb(0xdff5a6);
    const Rgb spike = v ? rgb(0xffc94a) : rgb(0xff8f4a);
    for (int i = 0; i < 4; ++i) { // back spikes
        const double x = 22 + i * 11.0, y = 44 - i * 5.0;
        p.poly({x - 6, y + 6, x, y - 7, x + 6, y + 4});
        p.fill(spike);
    }
    p.move(30, 56); // tail
    p.curve(18, 62, 8, 70, 3, 86);
    p.curve(16, 82, 30, 76, 40, 72);
    p.close();
    p.fill(skin);
    p.rrect(34, 70, 13, 24, 6); // back leg
    p.fill(darker(skin, 0.1));
    p.ellipse(46, 62, 22, 20);
    p.shine(skin);
    p.ellipse(52, 68, 12, 12);
    p.fill(belly, 0);
    p.rrect(52, 72, 14, 22, 6);
    p.fill(skin);
    p.move(64, 58); // little arm
    p.line(72, 63);
    p.tube(skin, 6);
    p.rrect(46, 12, 48, 34, 15); // head
    p.shine(skin);
    p.move(70, 38);
    p.line(92, 38);
    p.stroke(kInk);
    for (int i = 0; i < 4; ++i) {
        const double x = 73 + i * 5.0;
        p.poly({x, 38, x + 2.5, 42.5, x + 5, 38});
    }
    p.fill(kWhite, kFlat);
    eyes(p, 66, 66, 24, 4.2);
    p.circle(88, 22, 1.6);
    p.flat(kInk);
    cheeks(p, 76, 76, 32, 4);
}

// Drawn upright around its own origin, with the neck towards negative y, and tilted by 38 degrees
// as a whole. The transform stays on while painting, so line widths shrink by 0.92 too.
void guitar(Pen& p, int v) {
    const Rgb wood = v ? rgb(0xe0a050) : rgb(0x4a86f0);
    const Rgb neck = rgb(0x8a5632);
    cairo_save(p.cr());
    cairo_translate(p.cr(), 50, 50);
    cairo_rotate(p.cr(), rad(38));
    cairo_scale(p.cr(), 0.92, 0.92);
    cairo_translate(p.cr(), 0, 8);
    p.rrect(-6, -50, 12, 44, 2);
    p.fill(neck);
    p.rrect(-9, -66, 18, 18, 5);
    p.fill(darker(neck, 0.15));
    for (int s : {-1, 1}) {
        for (int i = 0; i < 2; ++i) {
            p.circle(s * 12.0, -61 + i * 8.0, 2.8);
            p.fill(rgb(0xe8e8f0));
        }
    }
    p.circle(0, 26, 24);
    p.circle(0, -4, 17);
    // kUnion melts the two overlapping circles into one body without an ink line where they cross.
    p.shine(wood, kOutline | kUnion);
    if (v == 0) { // white scratch plate
        p.ellipse(8, 24, 9, 12, -20);
        p.fill(kWhite, kFlat);
    }
    p.circle(0, 6, 7);
    p.fill(rgb(0x3a2a22), kFlat);
    p.rrect(-10, 30, 20, 6, 2);
    p.fill(rgb(0x4a3428));
    for (int i = -1; i <= 1; ++i) {
        p.move(i * 2.5, -62);
        p.line(i * 2.5, 33);
    }
    p.stroke(rgb(0xf2f2f2), 1);
    cairo_restore(p.cr());
}

void planet(Pen& p, int v) {
    const Rgb ball = v ? rgb(0x3ec8c0) : rgb(0xf7a040);
    const Rgb ring = v ? rgb(0xff8cc6) : rgb(0xffe070);
    // Two nested ellipses; under the even-odd rule the inner one becomes the hole of the ring.
    auto ringPath = [&] {
        p.ellipse(50, 52, 48, 13, -18);
        p.ellipse(50, 52, 36, 8, -18);
    };
    ringPath();
    p.fill(ring, kOutline | kEvenOdd);
    p.circle(50, 50, 29);
    p.fill(ball);
    p.circle(50, 50, 29);
    p.clip();
    for (int i = 0; i < 3; ++i) {
        p.ellipse(50, 32 + i * 16.0, 40, 3.5, -18);
        p.flat(darker(ball, 0.15), 0.6);
    }
    p.unclip();
    p.circle(50, 50, 29);
    p.outline();
    p.glint(40, 34, 9, 5);
    // The near half of the ring passes in front of the ball.
    cairo_save(p.cr());
    cairo_translate(p.cr(), 50, 52);
    cairo_rotate(p.cr(), rad(-18));
    // The rectangle is built in the ring's tilted frame, where y >= 0 is the near side. Its points
    // are stored transformed, so they keep the tilt after the restore and can be used as the clip.
    cairo_rectangle(p.cr(), -60, 0, 120, 30);
    cairo_restore(p.cr());
    p.clip();
    ringPath();
    p.fill(ring, kOutline | kEvenOdd);
    p.unclip();
    star(p, 14, 16, 6, 2.5);
    p.fill(rgb(0xfff3a0));
    if (v == 1) {
        p.circle(86, 84, 6);
        p.shine(rgb(0xc8c8d8));
    }
}

void car(Pen& p, int v) {
    const Rgb paint = v ? rgb(0xffcc33) : rgb(0xea3b3b);
    if (v == 1) { // taxi sign
        p.rrect(40, 10, 22, 10, 3);
        p.fill(rgb(0xfff3b0));
    }
    p.move(22, 50);
    p.curve(26, 28, 32, 20, 50, 20);
    p.curve(66, 20, 74, 30, 80, 50);
    p.close();
    p.rrect(6, 44, 88, 30, 12);
    p.shine(paint, kOutline | kUnion);
    p.move(30, 48);
    p.curve(32, 34, 36, 27, 48, 27);
    p.line(48, 48);
    p.close();
    p.move(53, 27);
    p.curve(64, 27, 68, 34, 73, 48);
    p.line(53, 48);
    p.close();
    p.shine(kGlass);
    if (v == 0) {
        p.circle(50, 60, 8);
        p.fill(kWhite);
        p.move(49, 56);
        p.line(51, 55);
        p.line(51, 65);
        p.stroke(kInk, 2);
        p.rrect(6, 56, 12, 5, 2);
        p.flat(kWhite);
    } else {
        // The clip confines the pattern to the strip; 14 pairs of 3-unit squares span its 84 units
        // exactly.
        p.rrect(8, 58, 84, 6, 0);
        p.clip();
        for (int i = 0; i < 14; ++i) {
            p.rrect(8 + i * 6.0, 58 + (i % 2) * 3.0, 3, 3, 0);
            p.rrect(11 + i * 6.0, 58 + ((i + 1) % 2) * 3.0, 3, 3, 0);
        }
        p.flat(kInk);
        p.unclip();
    }
    p.ellipse(90, 54, 3.5, 4.5);
    p.fill(rgb(0xfff7a0));
    wheel(p, 28, 76, 12, rgb(0xd8dde8));
    wheel(p, 72, 76, 12, rgb(0xd8dde8));
}

void donut(Pen& p, int v) {
    const Rgb dough = rgb(0xe5a85c);
    const Rgb glaze = v ? rgb(0x7a4428) : rgb(0xff8fc0);
    p.circle(50, 52, 44);
    p.circle(50, 52, 13);
    p.fill(dough, kOutline | kEvenOdd);
    cairo_new_sub_path(p.cr());
    for (int i = 0; i <= 96; ++i) {
        const double a = 2 * kPi * i / 96;
        // The glaze edge wobbles by at most 3.2 + 1.5 = 4.7 around 36, so it stays between 31.3
        // and 40.7 and inside the dough's 44. Whole-number multiples of a make the wave meet
        // itself after a full turn.
        const double r = 36 + 3.2 * std::sin(7 * a) + 1.5 * std::sin(3 * a + 1);
        p.line(50 + r * std::cos(a), 50 + r * std::sin(a));
    }
    p.close();
    // The hole in the glaze is 17 against 13 in the dough, which leaves a ring of bare dough
    // around the middle.
    p.circle(50, 52, 17);
    p.shine(glaze, kOutline | kEvenOdd);
    Lcg r(v ? 91 : 19);
    const Rgb sprinkle[] = {rgb(0xffffff), rgb(0x5ad0ff), rgb(0xfff05a), rgb(0x7ae06a), rgb(0xff5a5a)};
    for (int i = 0; i < 22; ++i) {
        const double a = r.range(0, 2 * kPi), d = r.range(21, 31);
        const double x = 50 + d * std::cos(a), y = 51 + d * std::sin(a), t = r.range(0, kPi);
        p.move(x - 2.6 * std::cos(t), y - 2.6 * std::sin(t));
        p.line(x + 2.6 * std::cos(t), y + 2.6 * std::sin(t));
        // On the pink glaze the index is (i % 4) + 1, which leaves out white; the dark glaze uses
        // all five colours.
        p.stroke(v ? sprinkle[i % 5] : sprinkle[(i % 4) + 1], 2.6);
    }
}

void frog(Pen& p, int v) {
    const Rgb skin = v ? rgb(0x46a8f0) : rgb(0x70cc4e);
    p.ellipse(50, 62, 44, 30);
    p.circle(27, 32, 15);
    p.circle(73, 32, 15);
    p.shine(skin, kOutline | kUnion);
    p.ellipse(50, 74, 26, 14);
    p.fill(lighter(skin, 0.45), 0);
    if (v == 1) {
        const double sx[] = {16, 84, 24, 78, 62}, sy[] = {58, 60, 74, 74, 50};
        for (int i = 0; i < 5; ++i) {
            p.circle(sx[i], sy[i], 3.5);
            p.flat(rgb(0x23386a));
        }
    }
    for (double x : {27.0, 73.0}) {
        p.circle(x, 32, 9.5);
        p.fill(kWhite);
    }
    eyes(p, 28, 72, 33, 5);
    p.move(30, 56);
    p.curve(40, 68, 60, 68, 70, 56);
    p.stroke(kInk, 2.8);
    cheeks(p, 22, 78, 56, 6);
    for (int s : {-1, 1}) {
        p.ellipse(50 + s * 22.0, 92, 11, 5);
        p.fill(darker(skin, 0.1));
    }
}

void drum(Pen& p, int v) {
    const Rgb shell = v ? rgb(0x3e8ff0) : rgb(0xea3d4a);
    const Rgb rim = rgb(0xf2c641);
    // The sticks cross each other and go under the drum, which is painted over their lower ends.
    for (int s : {-1, 1}) { // sticks
        p.move(50 + s * 6.0, 30);
        p.line(50 - s * 36.0, 6);
        p.tube(rgb(0xf0d2a0), 6);
        p.circle(50 - s * 38.0, 5, 5);
        p.fill(rgb(0xf0d2a0));
    }
    auto side = [&] {
        p.move(14, 38);
        p.line(14, 80);
        cairo_save(p.cr());
        cairo_translate(p.cr(), 50, 80);
        cairo_scale(p.cr(), 36, 12);
        // Half of a unit circle scaled to 36 by 12: the bottom edge runs from (14, 80) through
        // (50, 92) to (86, 80). Cairo links it to the side line, and the scale is undone before
        // painting so that outlines keep an even width.
        cairo_arc_negative(p.cr(), 0, 0, 1, kPi, 0);
        cairo_restore(p.cr());
        p.line(86, 38);
        p.close();
    };
    side();
    p.shine(shell, 0);
    side();
    p.clip();
    p.rrect(0, 72, 100, 30, 0);
    p.fill(rim, 0);
    p.move(14, 50);
    for (int i = 0; i < 6; ++i) {
        p.line(20 + i * 12.0, (i % 2) ? 48 : 76);
    }
    p.line(86, 52);
    p.stroke(kWhite, 3);
    p.unclip();
    side();
    p.outline();
    p.ellipse(50, 38, 36, 12);
    p.fill(rim);
    p.ellipse(50, 37, 31, 9);
    p.fill(rgb(0xfbf3de));
    p.glint(38, 34, 9, 3, -5);
}

void ufo(Pen& p, int v) {
    const Rgb hull = v ? rgb(0xa774e8) : rgb(0xc2cad8);
    const Rgb alien = v ? rgb(0xff8ad2) : rgb(0x8ee65a);
    if (v == 0) {
        p.move(34, 70); // tractor beam
        p.line(66, 70);
        p.line(82, 98);
        p.line(18, 98);
        p.close();
        p.flat(rgb(0xfff59a), 0.55);
    } else {
        for (int s : {-1, 1}) { // landing legs
            p.move(50 + s * 18.0, 64);
            p.line(50 + s * 30.0, 88);
            p.tube(darker(hull, 0.25), 5);
            p.ellipse(50 + s * 31.0, 90, 7, 3);
            p.fill(darker(hull, 0.25));
        }
    }
    p.ellipse(50, 66, 22, 8);
    p.fill(darker(hull, 0.15));
    p.circle(50, 44, 23);
    p.fill(kGlass);
    p.ellipse(50, 40, 11, 10);
    p.fill(alien);
    eyes(p, 45, 55, 40, 2.6);
    p.move(46, 31);
    p.line(42, 24);
    p.move(54, 31);
    p.line(58, 24);
    p.stroke(kInk, 2);
    p.glint(38, 32, 7, 4);
    p.ellipse(50, 58, 46, 14);
    p.shine(hull);
    const Rgb lights[] = {rgb(0xff5a5a), rgb(0xffe45a), rgb(0x5ae0ff), rgb(0xffe45a), rgb(0xff5a5a)};
    for (int i = 0; i < 5; ++i) {
        // The outer two lamps sit 2.5 units higher than the inner three, following the curve of
        // the hull.
        p.circle(22 + i * 14.0, 59 + (i == 0 || i == 4 ? -1.0 : 1.5), 3.6);
        p.fill(lights[i]);
    }
}

void bear(Pen& p, int v) {
    const bool panda = v == 1;
    const Rgb fur = panda ? rgb(0xf6f6f6) : rgb(0xb9763f);
    const Rgb ear = panda ? rgb(0x34323e) : fur;
    for (int s : {-1, 1}) {
        p.circle(50 + s * 28.0, 24, 13);
        p.fill(ear);
        p.circle(50 + s * 28.0, 25, 6.5);
        p.flat(panda ? rgb(0x55525e) : rgb(0xe9b48a));
    }
    p.ellipse(50, 56, 38, 35);
    p.shine(fur);
    if (panda) {
        for (int s : {-1, 1}) {
            p.ellipse(50 + s * 15.0, 52, 9, 11, s * -25.0);
            p.fill(rgb(0x34323e), kFlat);
        }
        eyes(p, 35.5, 64.5, 51, 3.8);
    } else {
        eyes(p, 36, 64, 50, 4.6);
    }
    p.ellipse(50, 68, 15, 11);
    // Both flag sets lack kOutline, so neither muzzle gets an ink line; the panda's is flat white,
    // the brown one keeps its gradient.
    p.fill(panda ? kWhite : rgb(0xf0cfa2), panda ? unsigned{kFlat} : 0u);
    p.ellipse(50, 63, 5.5, 3.8);
    p.fill(kInk, kFlat);
    p.move(50, 66);
    p.line(50, 70);
    p.move(44, 71);
    p.curve(47, 74, 53, 74, 56, 71);
    p.stroke(kInk);
    cheeks(p, 26, 74, 64, 5.5);
}

void cupcake(Pen& p, int v) {
    const Rgb wrap = v ? rgb(0xffd14a) : rgb(0x5ab8f0);
    const Rgb frost = v ? rgb(0xc6a4f5) : rgb(0xff9ecb);
    p.poly({20, 58, 80, 58, 70, 96, 30, 96});
    p.shine(wrap);
    for (int i = 1; i < 6; ++i) {
        // The pleats follow the taper of the wrapper: its top is 60 wide and its bottom 40, so the
        // first line runs from x = 30 to about 36.7 and the middle one is vertical.
        const double t = i / 6.0;
        p.move(20 + 60 * t, 60);
        p.line(30 + 40 * t, 94);
    }
    p.stroke(darker(wrap, 0.2), 2);
    scoop(p, 50, 50, 32, frost);
    p.ellipse(50, 38, 23, 12);
    p.shine(lighter(frost, 0.15));
    p.move(38, 30);
    p.curve(40, 18, 52, 12, 56, 8);
    p.curve(60, 18, 64, 24, 62, 30);
    p.close();
    p.shine(lighter(frost, 0.25));
    if (v == 0) {
        p.move(52, 10);
        p.curve(54, 4, 58, 2, 62, 1);
        p.stroke(rgb(0x6b3f2a), 2.4);
        p.circle(52, 12, 6);
        p.shine(rgb(0xe8283c));
    } else {
        star(p, 56, 10, 9, 4);
        p.shine(rgb(0xffe34a));
    }
    Lcg r(v ? 33 : 3);
    const Rgb dots[] = {rgb(0xffffff), rgb(0xffe45a), rgb(0x5ad0ff), rgb(0x7ae06a)};
    for (int i = 0; i < 12; ++i) {
        const double x = r.range(26, 74), y = r.range(44, 58);
        p.circle(x, y, 1.8);
        p.flat(dots[i % 4]);
    }
}

void penguin(Pen& p, int v) {
    const Rgb coat = v ? rgb(0x4aa0e8) : rgb(0x33395a);
    const Rgb orange = rgb(0xffa43a);
    for (int s : {-1, 1}) {
        p.ellipse(50 + s * 32.0, 58, 8, 20, s * -25.0);
        p.fill(coat);
        p.ellipse(50 + s * 14.0, 93, 11, 5);
        p.fill(orange);
    }
    p.ellipse(50, 52, 34, 42);
    p.shine(coat);
    p.move(50, 30);
    p.curve(40, 20, 22, 30, 24, 48);
    p.curve(24, 74, 34, 90, 50, 90);
    p.curve(66, 90, 76, 74, 76, 48);
    p.curve(78, 30, 60, 20, 50, 30);
    p.close();
    p.fill(rgb(0xfafafa), 0);
    eyes(p, 39, 61, 40, 4.2);
    p.poly({43, 48, 57, 48, 50, 57});
    p.fill(orange);
    cheeks(p, 33, 67, 52, 5);
    if (v == 1) { // scarf
        const Rgb scarf = rgb(0xf0404a);
        p.rrect(20, 60, 60, 10, 5);
        p.fill(scarf);
        p.rrect(58, 62, 10, 24, 4);
        p.fill(scarf);
        for (int i = 0; i < 3; ++i) {
            p.rrect(58, 70 + i * 6.0, 10, 2.5, 0);
            p.flat(kWhite);
        }
    }
}

void airplane(Pen& p, int v) {
    const Rgb body = v ? rgb(0x5cc86a) : rgb(0xe94a4a);
    const Rgb wing = v ? rgb(0xffd84a) : rgb(0xf5f1ea);
    p.move(18, 46); // tail fin
    p.line(8, 18);
    p.line(20, 18);
    p.line(34, 44);
    p.close();
    p.fill(wing);
    p.move(8, 48);
    p.curve(10, 38, 30, 36, 56, 36);
    p.curve(78, 36, 90, 44, 90, 54);
    p.curve(90, 64, 78, 70, 56, 70);
    p.curve(30, 70, 12, 62, 8, 48);
    p.close();
    p.shine(body);
    for (int i = 0; i < 3; ++i) {
        p.circle(40 + i * 11.0, 50, 4.2);
        p.fill(kGlass);
    }
    p.move(12, 54);
    p.line(86, 56);
    p.stroke(kWhite, 2.2);
    p.move(40, 62);
    p.line(74, 62);
    p.line(56, 92);
    p.line(42, 92);
    p.close();
    p.shine(wing);
    p.ellipse(93, 54, 4, 22); // propeller
    p.fill(rgb(0xcfd5e0));
    p.circle(91, 54, 4.5);
    p.fill(rgb(0xffd84a));
}

void fish(Pen& p, int v) {
    const Rgb scale = v ? rgb(0xb06ee8) : rgb(0xff8a2a);
    const Rgb fin = v ? rgb(0x6ee0d8) : rgb(0xffd45a);
    p.move(26, 50);
    p.curve(14, 38, 8, 26, 3, 22);
    p.curve(8, 40, 8, 60, 3, 78);
    p.curve(8, 74, 14, 62, 26, 50);
    p.close();
    p.fill(fin);
    p.move(40, 30);
    p.curve(46, 12, 64, 10, 70, 28);
    p.close();
    p.fill(fin);
    p.ellipse(54, 54, 38, 28);
    p.shine(scale);
    if (v == 1) {
        p.ellipse(54, 54, 38, 28);
        p.clip();
        // Stripes run from y = 20 to 90, beyond the body on both sides, and the clip trims them.
        // The body outline is then drawn again, because the stripes cover its inner half.
        for (int i = 0; i < 3; ++i) {
            p.rrect(34 + i * 14.0, 20, 6, 70, 3);
        }
        p.flat(rgb(0xfff1fb));
        p.unclip();
        p.ellipse(54, 54, 38, 28);
        p.outline();
    } else {
        p.move(64, 34);
        p.curve(58, 46, 58, 62, 64, 74);
        p.stroke(darker(scale, 0.2), 2.6);
        p.circle(40, 46, 4);
        p.circle(30, 58, 3);
        p.circle(44, 62, 2.6);
        p.flat(lighter(scale, 0.35));
    }
    p.ellipse(52, 70, 8, 5, 30);
    p.fill(fin);
    eyes(p, 74, 74, 46, 5.5);
    p.move(86, 60);
    p.curve(84, 64, 80, 65, 78, 63);
    p.stroke(kInk);
    cheeks(p, 70, 70, 59, 4.5);
    p.circle(90, 24, 5);
    p.circle(84, 12, 3);
    p.fill(lighter(kGlass, 0.4));
}

void octopus(Pen& p, int v) {
    const Rgb skin = v ? rgb(0xf25c5c) : rgb(0xa668e0);
    const double starts[] = {28, 40, 60, 72};
    const double ends[] = {14, 32, 68, 86};
    for (int i = 0; i < 4; ++i) {
        // dir is -1 for the two left arms and 1 for the right ones, so the same offsets bend both
        // sides outwards. Arm 0 runs from (28, 58) to (14, 90) and curls up to (9, 85).
        const double x0 = starts[i], x1 = ends[i], dir = i < 2 ? -1 : 1;
        p.move(x0, 58);
        p.curve(x0 + dir * 4, 76, x1 - dir * 8, 80, x1, 90);
        p.curve(x1 + dir * 3, 93, x1 + dir * 6, 90, x1 + dir * 5, 85);
        p.tube(skin, 12);
    }
    p.move(50, 58);
    p.curve(48, 74, 54, 86, 50, 94);
    p.tube(skin, 12);
    p.move(14, 62);
    p.curve(10, 20, 30, 6, 50, 6);
    p.curve(70, 6, 90, 20, 86, 62);
    p.curve(70, 70, 30, 70, 14, 62);
    p.close();
    p.shine(skin);
    for (int i = 0; i < 3; ++i) {
        p.circle(38 + i * 12.0, 22 - (i == 1 ? 4.0 : 0.0), 3.2 - (i == 1 ? 0.6 : 0.0));
        p.flat(lighter(skin, 0.35));
    }
    eyes(p, 38, 62, 42, 5.5);
    smile(p, 50, 54, 12);
    cheeks(p, 27, 73, 52, 5.5);
}

void apple(Pen& p, int v) {
    const Rgb peel = v ? rgb(0x9ad84e) : rgb(0xe8353a);
    p.move(50, 22);
    p.curve(52, 14, 54, 8, 58, 4);
    p.tube(rgb(0x7a4a2a), 5);
    p.ellipse(66, 14, 12, 6, -25);
    p.fill(rgb(0x4cb84a));
    p.move(50, 24);
    p.curve(62, 12, 92, 16, 91, 50);
    p.curve(90, 80, 70, 97, 50, 90);
    p.curve(30, 97, 10, 80, 9, 50);
    p.curve(8, 16, 38, 12, 50, 24);
    p.close();
    p.shine(peel);
    // The worm variant has no face on the apple; the eyes belong to the worm's head.
    if (v == 1) { // a worm looking out
        p.circle(66, 58, 8);
        p.fill(rgb(0x6e4420), kFlat);
        p.move(66, 60);
        p.curve(70, 52, 78, 46, 84, 48);
        p.tube(rgb(0xff9ac0), 9);
        eyes(p, 82, 88, 46, 1.8);
    } else {
        eyes(p, 38, 62, 54, 4.6);
        smile(p, 50, 64, 12);
        cheeks(p, 28, 72, 64, 5);
    }
}

void duck(Pen& p, int v) {
    const Rgb body = v ? rgb(0x78cdf8) : rgb(0xffd23a);
    const Rgb beak = rgb(0xff8c2a);
    p.move(8, 50);
    p.curve(8, 80, 30, 94, 56, 92);
    p.curve(82, 92, 92, 76, 86, 62);
    p.curve(80, 50, 60, 52, 40, 56);
    p.curve(26, 58, 20, 44, 8, 50);
    p.close();
    p.circle(60, 34, 22);
    p.shine(body, kOutline | kUnion);
    p.move(36, 66);
    p.curve(44, 84, 66, 84, 72, 66);
    p.curve(60, 72, 46, 72, 36, 66);
    p.close();
    p.fill(darker(body, 0.08));
    p.move(78, 36);
    p.curve(88, 30, 98, 34, 97, 40);
    p.curve(96, 46, 86, 46, 78, 44);
    p.close();
    p.fill(beak);
    eyes(p, 66, 66, 28, 4.5);
    cheeks(p, 62, 62, 42, 4.5);
    if (v == 1) { // sailor hat
        p.move(42, 18);
        p.curve(44, 4, 72, 2, 76, 16);
        p.close();
        p.fill(kWhite);
        p.rrect(40, 14, 38, 7, 3.5);
        p.fill(rgb(0x2f5ad8));
    }
}

void alien(Pen& p, int v) {
    const Rgb skin = v ? rgb(0xf58ad6) : rgb(0x8ee65a);
    for (int s : {-1, 1}) {
        p.move(50 + s * 12.0, 24);
        p.curve(50 + s * 16.0, 12, 50 + s * 22.0, 10, 50 + s * 26.0, 8);
        p.tube(skin, 5);
        p.circle(50 + s * 27.0, 7, 5.5);
        p.shine(rgb(0xffe45a));
    }
    p.move(50, 14);
    p.curve(78, 14, 92, 34, 88, 54);
    p.curve(84, 76, 64, 92, 50, 92);
    p.curve(36, 92, 16, 76, 12, 54);
    p.curve(8, 34, 22, 14, 50, 14);
    p.close();
    p.shine(skin);
    const int n = v ? 3 : 2;
    for (int i = 0; i < n; ++i) {
        // Two eyes stand at x = 34 and 66 and lean towards each other at the top; three stand
        // upright at 28, 50 and 72 with the middle one raised to y = 40.
        const double x = n == 2 ? 34 + i * 32.0 : 28 + i * 22.0;
        const double y = n == 3 && i == 1 ? 40 : 50;
        p.ellipse(x, y, 9, 12, n == 2 ? (i ? -25.0 : 25.0) : 0.0);
        p.fill(kInk, kFlat);
        p.ellipse(x - 3, y - 4, 3.2, 4);
        p.flat(kWhite);
    }
    smile(p, 50, 72, 12);
}

void happyStar(Pen& p, int v) {
    const Rgb c = v ? rgb(0xff8ac8) : rgb(0xffd23a);
    star(p, 50, 54, 48, 23);
    p.shine(c);
    eyes(p, 41, 59, 52, 4);
    smile(p, 50, 62, 10);
    cheeks(p, 34, 66, 62, 4.5);
    if (v == 1) {
        star(p, 88, 12, 7, 2.5, 15);
        p.fill(rgb(0xfff3a0));
        star(p, 12, 86, 5, 2, -10);
        p.fill(rgb(0xfff3a0));
    }
}

void bus(Pen& p, int v) {
    const bool decker = v == 1;
    const Rgb paint = decker ? rgb(0xe8403c) : rgb(0xffc12a);
    const double top = decker ? 8 : 26;
    // The height is 78 - top, so the lower edge stays at y = 78 for both variants and the wheels
    // fit either one: the double-decker is 70 tall, the other 52.
    p.rrect(5, top, 90, 78 - top, 10);
    p.shine(paint);
    const int rows = decker ? 2 : 1;
    for (int r = 0; r < rows; ++r) {
        // Window rows are 28 apart: 16 and 44 for the double-decker, 34 for the single one. The
        // four windows end at x = 79 and leave room for the tall pane at 84.
        const double y = top + 8 + r * 28.0;
        for (int i = 0; i < 4; ++i) {
            p.rrect(12 + i * 18.0, y, 13, 14, 3);
        }
        p.fill(kGlass);
        p.glint(15, y + 3, 2.5, 2);
    }
    p.rrect(84, 40, 7, 28, 2);
    p.fill(kGlass);
    if (!decker) {
        p.rrect(5, 52, 90, 5, 0);
        p.flat(kInk);
    } else {
        p.rrect(5, 64, 90, 4, 0);
        p.flat(kWhite);
    }
    p.ellipse(92, 72, 2.5, 3);
    p.fill(rgb(0xfff7a0));
    wheel(p, 26, 80, 11, rgb(0xd8dde8));
    wheel(p, 74, 80, 11, rgb(0xd8dde8));
}

void pizza(Pen& p) {
    const Rgb cheese = rgb(0xffd24e);
    p.move(10, 20);
    p.line(90, 20);
    p.line(52, 97);
    p.curve(50, 99, 48, 97, 47, 95);
    p.close();
    p.shine(cheese);
    p.move(14, 22); // cheese drip
    p.line(86, 22);
    p.curve(84, 32, 78, 36, 76, 28);
    p.curve(70, 34, 60, 36, 56, 26);
    p.close();
    p.fill(darker(cheese, 0.06), kFlat);
    p.rrect(5, 8, 90, 17, 8.5);
    p.shine(rgb(0xd9964a));
    const double xs[] = {34, 62, 48, 52}, ys[] = {38, 40, 60, 80};
    for (int i = 0; i < 4; ++i) {
        p.circle(xs[i], ys[i], i == 3 ? 5.0 : 7.5);
        p.shine(rgb(0xd93a30));
    }
    for (int i = 0; i < 3; ++i) { // basil
        // The comparisons count as 0 or 1, which places the leaves at (28, 52), (46, 32) and (64,
        // 56).
        p.ellipse(46 + (i - 1) * 18.0, 52 - (i == 1) * 20.0 + (i == 2) * 4.0, 4.5, 2.4, 40.0 * i);
        p.fill(rgb(0x3cb04a), 0);
    }
}

void burger(Pen& p) {
    const Rgb bun = rgb(0xf0a848);
    p.rrect(12, 72, 76, 20, 10);
    p.shine(bun);
    p.rrect(8, 58, 84, 16, 8);
    p.shine(rgb(0x8a4a2a));
    p.move(10, 53); // cheese with drips
    p.line(90, 53);
    p.line(80, 68);
    p.line(72, 60);
    p.line(36, 60);
    p.line(26, 70);
    p.close();
    p.fill(rgb(0xffd23a));
    p.move(8, 52); // lettuce
    // A ripple is 12 wide and dips 6 units, three quarters of the way to its control points; the
    // seventh ends at x = 92, right below the start of the straight top edge.
    for (int i = 0; i < 7; ++i)
        p.curve(12 + i * 12.0, 60, 16 + i * 12.0, 60, 20 + i * 12.0, 52);
    p.line(92, 50);
    p.line(8, 50);
    p.close();
    p.fill(rgb(0x6ad04a));
    p.move(10, 50);
    p.curve(8, 12, 92, 12, 90, 50);
    p.close();
    p.shine(bun);
    const double sx[] = {30, 44, 58, 70, 38, 62, 50}, sy[] = {30, 24, 24, 32, 38, 40, 34};
    for (int i = 0; i < 7; ++i) {
        p.ellipse(sx[i], sy[i], 2.6, 1.5, 20.0 * (i % 3) - 20);
        p.flat(rgb(0xfff4d8));
    }
}

// Two different toys share one table slot here, with v choosing between them, so that kShapes
// keeps one entry per pair of prizes.
void pizzaOrBurger(Pen& p, int v) {
    v ? burger(p) : pizza(p);
}

void owl(Pen& p, int v) {
    const Rgb feather = v ? rgb(0xe6ecf8) : rgb(0xac7448);
    const Rgb face = v ? kWhite : rgb(0xf2d4a8);
    const Rgb iris = v ? rgb(0xffcf30) : rgb(0xffa53a);
    for (int s : {-1, 1}) {
        p.poly({50 + s * 30.0, 30, 50 + s * 34.0, 6, 50 + s * 14.0, 20});
        p.fill(feather);
    }
    p.ellipse(50, 56, 36, 40);
    p.shine(feather);
    for (int s : {-1, 1}) {
        p.ellipse(50 + s * 32.0, 62, 8, 20, s * -12.0);
        p.fill(darker(feather, 0.15));
    }
    for (int i = 0; i < 3; ++i) {
        // Subtracting the comparison gives rows of 3, 3 and 2 marks; the middle row is shifted by
        // 6, half the spacing, so the marks are staggered.
        for (int j = 0; j < 3 - (i == 2); ++j) {
            const double x = 38 + j * 12.0 + (i % 2) * 6.0, y = 70 + i * 7.0;
            p.move(x - 3.5, y);
            p.line(x, y + 3.5);
            p.line(x + 3.5, y);
            p.stroke(darker(feather, 0.3), 1.8);
        }
    }
    for (int s : {-1, 1}) {
        p.circle(50 + s * 15.0, 40, 14);
        p.fill(face);
        p.circle(50 + s * 15.0, 40, 8.5);
        p.fill(iris, kFlat);
    }
    eyes(p, 35, 65, 40, 5);
    p.poly({45, 50, 55, 50, 50, 59});
    p.fill(rgb(0xffa53a));
    for (int s : {-1, 1}) {
        p.ellipse(50 + s * 11.0, 95, 6, 3.5);
        p.fill(rgb(0xffa53a));
    }
}

void stegosaurus(Pen& p, int v) {
    const Rgb skin = v ? rgb(0x3cc0b0) : rgb(0xf5a23c);
    const Rgb plate = v ? rgb(0xffa04a) : rgb(0x6cc35a);
    for (int i = 0; i < 5; ++i) {
        // Plate heights are 14, 19, 22, 19 and 14, and the inner three start 6 units higher to
        // follow the back. Their lower corners reach down to y + 6, so the body painted later
        // overlaps them.
        const double x = 24 + i * 13.0, h = (i == 2) ? 22 : (i == 1 || i == 3) ? 19 : 14;
        const double y = 44 - (i == 0 || i == 4 ? 0 : 6);
        p.poly({x - 7, y + 6, x - 5, y - h * 0.5, x, y - h, x + 5, y - h * 0.5, x + 7, y + 6});
        p.fill(plate);
    }
    for (double x : {26.0, 40.0, 58.0, 72.0}) {
        p.rrect(x - 6, 62, 12, 28, 6);
        // Legs at 40 and 72 are shaded 12% darker so that they recede. The exact comparison works
        // because the values are the literals of this loop.
        p.fill(darker(skin, x == 40 || x == 72 ? 0.12 : 0.0));
    }
    p.move(20, 60); // tail with spikes
    p.curve(12, 62, 6, 56, 2, 48);
    p.curve(8, 70, 20, 74, 30, 72);
    p.close();
    p.fill(skin);
    p.poly({6, 54, 1, 44, 10, 50});
    p.poly({12, 61, 9, 50, 16, 58});
    p.fill(rgb(0xf5efe0));
    p.move(14, 70);
    p.curve(14, 40, 36, 30, 52, 30);
    p.curve(70, 30, 84, 42, 86, 56);
    p.curve(88, 66, 92, 62, 96, 64);
    p.curve(98, 74, 90, 78, 80, 74);
    p.curve(60, 78, 30, 80, 14, 70);
    p.close();
    p.shine(skin);
    eyes(p, 90, 90, 64, 2.4);
    cheeks(p, 86, 86, 70, 3);
}

void trumpet(Pen& p) {
    const Rgb brass = rgb(0xf5c23a);
    const Rgb trim = rgb(0xe0a020);
    p.move(22, 56); // the loop under the valves
    p.curve(22, 76, 64, 76, 64, 56);
    p.tube(brass, 8);
    for (int i = 0; i < 3; ++i) {
        p.rrect(34 + i * 10.0, 28, 7, 20, 2);
        p.fill(trim);
        p.rrect(32.5 + i * 10.0, 24, 10, 5, 2.5);
        p.fill(kWhite);
    }
    p.move(10, 48);
    p.line(70, 48);
    p.tube(brass, 10);
    p.move(66, 45); // bell
    p.curve(78, 42, 86, 30, 90, 22);
    p.line(90, 74);
    p.curve(86, 66, 78, 54, 66, 51);
    p.close();
    p.shine(brass);
    p.ellipse(90, 48, 5, 26);
    p.fill(trim);
    p.rrect(3, 42, 10, 12, 3);
    p.fill(rgb(0xd8dde8));
    p.glint(30, 45, 12, 1.6, 0);
}

void toyPiano(Pen& p) {
    const Rgb red = rgb(0xe8404a);
    for (double x : {16.0, 84.0}) {
        p.rrect(x - 4, 70, 8, 22, 3);
        p.fill(darker(red, 0.2));
    }
    p.rrect(8, 14, 84, 34, 10); // lid with the music stand
    p.shine(red);
    p.rrect(24, 20, 52, 16, 3);
    p.fill(kWhite);
    for (int i = 0; i < 3; ++i) {
        p.circle(36 + i * 14.0, 30, 2.6);
        p.fill(kInk, kFlat);
        p.move(38.5 + i * 14.0, 30);
        p.line(38.5 + i * 14.0, 23);
        p.stroke(kInk, 1.6);
    }
    p.rrect(4, 40, 92, 36, 8);
    p.shine(red);
    p.rrect(12, 48, 76, 22, 3);
    p.fill(kWhite);
    const double keyW = 76.0 / 7;
    for (int i = 1; i < 7; ++i) {
        p.move(12 + i * keyW, 49);
        p.line(12 + i * keyW, 69);
    }
    p.stroke(kInk, 1.6);
    for (int i : {1, 2, 4, 5, 6}) {
        p.rrect(12 + i * keyW - 3, 48, 6, 13, 1.5);
        p.fill(kInk, kFlat);
    }
}

void trumpetOrPiano(Pen& p, int v) {
    v ? toyPiano(p) : trumpet(p);
}

void bunny(Pen& p, int v) {
    const Rgb fur = v ? rgb(0xc8b0f2) : rgb(0xf8f4f0);
    for (int s : {-1, 1}) {
        // The ears lean 8 degrees outwards; in variant 1 the right one flops over to 28.
        const double tilt = (v == 1 && s == 1) ? 28 : s * 8.0;
        p.ellipse(50 + s * 14.0, 28, 9, 24, tilt);
        p.fill(fur);
        p.ellipse(50 + s * 14.0, 30, 4.5, 16, tilt);
        p.flat(rgb(0xffa9c4));
    }
    p.ellipse(50, 64, 36, 31);
    p.shine(fur);
    eyes(p, 37, 63, 60, 4.6);
    p.ellipse(50, 68, 4, 3);
    p.fill(rgb(0xff7ea4), kFlat);
    p.rrect(46, 74, 8, 8, 1.5);
    p.fill(kWhite);
    p.move(50, 74);
    p.line(50, 81);
    p.stroke(kInk, 1.4);
    p.move(42, 71);
    p.curve(45, 75, 50, 73, 50, 71);
    p.curve(50, 73, 55, 75, 58, 71);
    p.stroke(kInk);
    cheeks(p, 26, 74, 72, 6);
    if (v == 1) {
        const Rgb petal = rgb(0xffe45a);
        // Five circles of 4.5 on a ring of radius 6 overlap, and the union fill turns them into
        // one blossom with a single outline.
        for (int i = 0; i < 5; ++i)
            p.circle(32 + 6 * std::cos(rad(72 * i)), 36 + 6 * std::sin(rad(72 * i)), 4.5);
        p.fill(petal, kOutline | kUnion);
        p.circle(32, 36, 3.2);
        p.fill(rgb(0xff8a3a), kFlat);
    }
}

void sailboat(Pen& p, int v) {
    const Rgb hull = v ? rgb(0x3a7ae8) : rgb(0xe8413c);
    p.move(52, 72);
    p.line(52, 8);
    p.tube(rgb(0x8a5632), 4.5);
    p.poly({52, 6, 52, 14, 64, 10});
    p.fill(rgb(0xffd23a));
    auto mainSail = [&] {
        p.move(56, 14);
        p.curve(72, 30, 84, 48, 88, 64);
        p.line(56, 64);
        p.close();
    };
    mainSail();
    p.shine(kWhite, 0);
    if (v == 1) {
        mainSail();
        p.clip();
        const Rgb bands[] = {rgb(0xff5a5a), rgb(0xffd23a), rgb(0x5ad06a), rgb(0x5ab8f0)};
        for (int i = 0; i < 4; ++i) {
            p.rrect(50, 18 + i * 12.0, 50, 6, 0);
            p.flat(bands[i]);
        }
        p.unclip();
    }
    mainSail();
    p.outline();
    p.move(48, 22);
    p.curve(36, 36, 22, 52, 16, 64);
    p.line(48, 64);
    p.close();
    p.shine(v ? rgb(0xffe9a8) : rgb(0x8fd0ff));
    p.move(4, 68);
    p.line(96, 68);
    p.curve(92, 82, 82, 90, 72, 90);
    p.line(28, 90);
    p.curve(18, 90, 8, 82, 4, 68);
    p.close();
    p.shine(hull);
    p.rrect(4, 72, 92, 4, 0);
    p.flat(kWhite);
    for (int i = 0; i < 3; ++i) {
        p.circle(34 + i * 16.0, 81, 3.2);
        p.fill(kWhite);
    }
    // Four waves, each 24 wide, run from x = 2 to 98 below the hull. They are a plain stroke, so
    // in the blank they stay as rim-coloured lines and add nothing to the body.
    p.move(2, 96);
    for (int i = 0; i < 4; ++i)
        p.curve(8 + i * 24.0, 90, 16 + i * 24.0, 90, 26 + i * 24.0, 96);
    p.stroke(rgb(0x5ab8f0), 3.2);
}

void melon(Pen& p) {
    const Rgb flesh = rgb(0xf24a5a);
    // The flat side is at y = 30 and the half disc hangs below it. Smaller radii, painted in turn,
    // leave rings of rind visible: 47 green, 40 pale, 36 flesh.
    auto half = [&](double r) {
        p.move(50 - r, 30);
        p.arcNeg(50, 30, r, 180, 0);
        p.close();
    };
    half(47);
    p.fill(rgb(0x3caa48));
    half(47);
    p.clip();
    for (int i = 0; i < 7; ++i) {
        const double a = rad(20 + i * 23.0);
        p.move(50 + 40 * std::cos(a), 30 + 40 * std::sin(a));
        // The marks run from radius 40 to 52, and the clip stops them at 47. The pale half disc
        // painted next covers their round inner ends.
        p.line(50 + 52 * std::cos(a), 30 + 52 * std::sin(a));
    }
    p.stroke(rgb(0x237a32), 4);
    p.unclip();
    half(40);
    p.fill(rgb(0xeef8d8), kFlat);
    half(36);
    p.shine(flesh, 0);
    half(47);
    p.outline();
    p.move(3, 30);
    p.line(97, 30);
    p.stroke(kInk, kLine);
    const double sx[] = {34, 50, 66, 42, 58}, sy[] = {42, 46, 42, 56, 56};
    for (int i = 0; i < 5; ++i) {
        p.ellipse(sx[i], sy[i], 2.4, 3.6, (sx[i] - 50) * 1.5);
        p.fill(kInk, kFlat);
    }
}

void cherries(Pen& p) {
    const Rgb red = rgb(0xe8283c);
    // Both stems are sub-paths of one tube starting at (58, 10), so their ink merges at the joint;
    // two separate tubes would show a line there.
    p.move(58, 10);
    p.curve(46, 24, 34, 40, 30, 56);
    p.move(58, 10);
    p.curve(62, 28, 68, 44, 70, 58);
    p.tube(rgb(0x6a8a2a), 4.5);
    p.move(58, 10);
    p.curve(66, 0, 84, 2, 90, 12);
    p.curve(80, 18, 66, 18, 58, 10);
    p.close();
    p.fill(rgb(0x4cb84a));
    const double cx[] = {30, 70}, cy[] = {68, 70};
    for (int i = 0; i < 2; ++i) {
        p.circle(cx[i], cy[i], 21);
        p.shine(red);
        eyes(p, cx[i] - 7, cx[i] + 7, cy[i], 3);
        smile(p, cx[i], cy[i] + 8, 7);
    }
}

void melonOrCherries(Pen& p, int v) {
    v ? cherries(p) : melon(p);
}

void ghost(Pen& p, int v) {
    const Rgb sheet = v ? rgb(0xc4b2f8) : rgb(0xf6f8ff);
    p.move(14, 86);
    p.line(14, 44);
    p.arc(50, 44, 36, 180, 360);
    p.line(86, 86);
    // The hem is four half circles of radius 9, laid from right to left at x = 77, 59, 41 and 23,
    // which brings the path from 86 back to 14.
    for (int i = 0; i < 4; ++i)
        p.arc(77 - i * 18.0, 86, 9, 0, 180);
    p.close();
    p.shine(sheet);
    for (int s : {-1, 1}) {
        p.ellipse(50 + s * 38.0, 58, 7, 11, s * 35.0);
        p.fill(sheet);
    }
    p.ellipse(38, 46, 5.5, 8);
    p.ellipse(62, 46, 5.5, 8);
    p.fill(kInk, kFlat);
    p.circle(36, 42, 2.2);
    p.circle(60, 42, 2.2);
    p.flat(kWhite);
    if (v == 0) {
        p.ellipse(50, 64, 6, 7);
        p.fill(kInk, kFlat);
    } else {
        smile(p, 50, 60, 14);
        p.ellipse(52, 66, 4, 4.5);
        p.fill(rgb(0xff7ea4));
    }
    cheeks(p, 28, 72, 58, 5.5);
}

void moon(Pen& p, int v) {
    const Rgb glow = v ? rgb(0xb8d4f8) : rgb(0xffd84a);
    // The bite comes from the upper right and leaves a crescent up to about 34 units thick, which
    // gives the sleepy face its room on the left.
    crescentPath(p, 46, 52, 43, 70, 40, 36);
    p.shine(glow);
    p.move(20, 56); // sleepy eye
    p.curve(24, 60, 30, 60, 33, 56);
    p.stroke(kInk, 2.8);
    p.move(26, 70);
    p.curve(30, 74, 36, 74, 40, 70);
    p.stroke(kInk);
    cheeks(p, 22, 22, 64, 4.5);
    if (v == 1) { // nightcap
        p.move(16, 24);
        p.curve(30, 10, 44, 8, 60, 10);
        p.curve(76, 12, 86, 20, 92, 32);
        p.curve(80, 24, 60, 22, 40, 30);
        p.close();
        p.fill(rgb(0x5a6ee8));
        p.circle(92, 34, 6);
        p.shine(kWhite);
    } else {
        star(p, 80, 74, 11, 5, 10);
        p.shine(rgb(0xfff3a0));
        star(p, 88, 20, 6, 2.6);
        p.fill(rgb(0xfff3a0));
    }
}

void lollipop(Pen& p, int v) {
    p.move(50, 60);
    p.line(50, 97);
    p.tube(kWhite, 7);
    p.circle(50, 38, 34);
    p.fill(kWhite);
    p.circle(50, 38, 34);
    p.clip();
    if (v == 0) {
        const Rgb wedge[] = {rgb(0xff5a5a), rgb(0xffa53a), rgb(0xffe45a),
                             rgb(0x6ad85a), rgb(0x5ab8f0), rgb(0xa870f0)};
        for (int i = 0; i < 12; ++i) {
            p.move(50, 38);
            // A wedge covers 30 degrees, so the six colours go round twice. Its radius of 40 is
            // larger than the candy's 34, and the clip trims the rest.
            p.arc(50, 38, 40, i * 30.0, i * 30.0 + 30);
            p.close();
            p.flat(wedge[i % 6]);
        }
    }
    cairo_new_sub_path(p.cr());
    for (int k = 0; k <= 160; ++k) {
        // The spiral makes 2.1 turns and grows by 16 units per turn, from 2 to 35.6, just past the
        // edge at 34 where the clip ends it.
        const double t = k / 160.0 * 4.2 * kPi;
        const double r = 2 + 8.0 * t / kPi;
        p.line(50 + r * std::cos(t), 38 + r * std::sin(t));
    }
    p.stroke(v ? rgb(0xe8303c) : kWhite, v ? 7.5 : 3);
    p.unclip();
    p.circle(50, 38, 34);
    p.outline();
    p.glint(36, 22, 9, 5);
    p.move(50, 72); // ribbon
    p.line(38, 64);
    p.line(38, 80);
    p.close();
    p.move(50, 72);
    p.line(62, 64);
    p.line(62, 80);
    p.close();
    p.fill(v ? rgb(0x4ab0f0) : rgb(0xff6aa8));
}

void dog(Pen& p, int v) {
    const bool spotty = v == 1;
    const Rgb fur = spotty ? rgb(0xfafafa) : rgb(0xd0904e);
    const Rgb ear = spotty ? rgb(0x3a3644) : rgb(0x8a5630);
    p.circle(50, 50, 34);
    p.shine(fur);
    if (spotty) {
        p.circle(50, 50, 34);
        // The patch at (30, 70) reaches 34.3 units from the middle, just past the head's 34, so
        // the clip cuts it there.
        p.clip();
        p.circle(66, 32, 9);
        p.circle(30, 70, 6);
        p.circle(24, 42, 4);
        p.flat(rgb(0x3a3644));
        p.unclip();
    } else {
        p.ellipse(36, 44, 10, 12);
        p.flat(lighter(fur, 0.3));
    }
    for (int s : {-1, 1}) {
        p.move(50 + s * 22.0, 22);
        p.curve(50 + s * 44.0, 18, 50 + s * 48.0, 50, 50 + s * 40.0, 64);
        p.curve(50 + s * 34.0, 70, 50 + s * 28.0, 56, 50 + s * 30.0, 40);
        p.close();
        p.fill(ear);
    }
    eyes(p, 38, 62, 46, 4.6);
    p.ellipse(50, 64, 16, 12);
    p.fill(spotty ? rgb(0xf0eee8) : rgb(0xf2d2a8), 0);
    p.move(42, 70); // tongue
    p.curve(42, 86, 58, 86, 58, 70);
    p.close();
    p.fill(rgb(0xff7e9a));
    p.ellipse(50, 59, 7, 5);
    p.fill(kInk, kFlat);
    p.glint(48, 57.5, 2.5, 1.2, 0);
    p.move(42, 68);
    p.curve(46, 72, 50, 70, 50, 64);
    p.curve(50, 70, 54, 72, 58, 68);
    p.stroke(kInk);
    if (spotty) {
        p.rrect(22, 82, 56, 8, 4);
        p.fill(rgb(0xe8403c));
        p.circle(50, 92, 5);
        p.shine(rgb(0xffd23a));
    }
}

void train(Pen& p, int v) {
    const Rgb paint = v ? rgb(0x4cb85a) : rgb(0xe8403c);
    const Rgb trim = v ? rgb(0xf5c23a) : rgb(0x3a3a50);
    p.circle(70, 14, 6); // smoke
    p.circle(80, 8, 5);
    p.circle(88, 4, 3.5);
    p.fill(rgb(0xeef0f6));
    // Chimney and cab come before the boiler, which overlaps the foot of the one and the front
    // edge of the other.
    p.move(64, 40);
    p.line(62, 22);
    p.line(78, 22);
    p.line(76, 40);
    p.close();
    p.fill(trim);
    p.rrect(6, 14, 36, 8, 3);
    p.fill(trim);
    p.rrect(10, 20, 30, 56, 4);
    p.shine(paint);
    p.rrect(16, 28, 18, 16, 3);
    p.fill(kGlass);
    p.rrect(38, 38, 52, 34, 14);
    p.shine(paint);
    for (double x : {54.0, 70.0}) {
        p.rrect(x - 1.5, 38, 3, 34, 0);
        p.flat(trim);
    }
    p.circle(90, 55, 6);
    p.fill(rgb(0xfff7a0));
    p.poly({80, 72, 96, 72, 96, 86});
    p.fill(trim);
    p.rrect(6, 72, 84, 8, 3);
    p.fill(trim);
    wheel(p, 24, 82, 12, paint);
    wheel(p, 52, 84, 9, paint);
    wheel(p, 74, 84, 9, paint);
}

void mushroom(Pen& p, int v) {
    const Rgb cap = v ? rgb(0x6a8cf0) : rgb(0xe8353a);
    const Rgb spot = v ? rgb(0xffe45a) : kWhite;
    p.rrect(30, 48, 40, 46, 16);
    p.shine(rgb(0xf8ecd4));
    eyes(p, 42, 58, 66, 3.8);
    smile(p, 50, 76, 8);
    cheeks(p, 36, 64, 74, 4);
    auto capPath = [&] {
        p.move(5, 52);
        p.curve(4, 16, 30, 4, 50, 4);
        p.curve(70, 4, 96, 16, 95, 52);
        p.curve(70, 60, 30, 60, 5, 52);
        p.close();
    };
    capPath();
    p.shine(cap);
    capPath();
    p.clip();
    // Spots near the rim, such as the ones at x = 9 and x = 91, lie partly outside the cap and are
    // cut by the clip. The outline is drawn again afterwards because they cover its inner half.
    p.circle(50, 20, 9);
    p.circle(24, 34, 7);
    p.circle(76, 34, 7);
    p.circle(9, 20, 6);
    p.circle(91, 20, 6);
    p.circle(40, 46, 4.5);
    p.circle(62, 46, 4.5);
    p.fill(spot, kFlat);
    p.unclip();
    capPath();
    p.outline();
}

void whale(Pen& p, int v) {
    const bool orca = v == 1;
    const Rgb back = orca ? rgb(0x33384e) : rgb(0x4f90e8);
    const Rgb belly = orca ? rgb(0xf8f8f8) : rgb(0xbfe2ff);
    for (int i = -1; i <= 1; ++i) { // spout
        p.move(60, 30);
        p.curve(60 + i * 4.0, 20, 60 + i * 14.0, 12, 60 + i * 18.0, 16);
        p.stroke(rgb(0x5ab8f0), 3.4);
    }
    p.move(24, 66); // tail
    p.curve(16, 58, 10, 50, 10, 40);
    p.curve(2, 36, 0, 30, 2, 26);
    p.curve(8, 28, 12, 32, 14, 34);
    p.curve(16, 28, 22, 24, 28, 24);
    p.curve(26, 30, 22, 34, 18, 40);
    p.curve(22, 50, 30, 56, 36, 60);
    p.close();
    p.fill(back);
    auto body = [&] {
        p.move(18, 64);
        p.curve(20, 40, 46, 30, 66, 30);
        p.curve(88, 30, 98, 46, 96, 62);
        p.curve(94, 80, 76, 88, 56, 88);
        p.curve(36, 88, 18, 80, 18, 64);
        p.close();
    };
    body();
    p.shine(back);
    body();
    p.clip();
    // The belly ellipse is much larger than what shows: it reaches y = 104, and the clip keeps the
    // part inside the body.
    p.ellipse(62, 86, 38, 18);
    p.fill(belly, 0);
    if (orca) {
        p.ellipse(74, 52, 8, 4.5, -15);
        p.flat(belly);
    }
    p.unclip();
    body();
    p.outline();
    eyes(p, 78, 78, 56, 3.6);
    p.move(84, 68);
    p.curve(88, 72, 92, 70, 94, 66);
    p.stroke(kInk);
    p.ellipse(58, 74, 10, 5, 25);
    p.fill(darker(back, 0.1));
    cheeks(p, 84, 84, 62, 4);
}

void crown(Pen& p, int v) {
    const Rgb metal = v ? rgb(0xd8dee8) : rgb(0xf8c232);
    const Rgb gems[] = {v ? rgb(0x4a8cf0) : rgb(0xe8303c), rgb(0x3cc070), v ? rgb(0xc060f0) : rgb(0x3a8cf0)};
    p.move(14, 76);
    p.line(8, 30);
    p.line(30, 52);
    p.line(50, 20);
    p.line(70, 52);
    p.line(92, 30);
    p.line(86, 76);
    p.close();
    p.shine(metal);
    for (double x : {8.0, 50.0, 92.0}) {
        // The balls sit 4 units above the tips: the middle tip is at y = 20, the outer ones at 30.
        p.circle(x, x == 50 ? 16 : 26, 6);
        p.shine(gems[0]);
    }
    p.rrect(10, 68, 80, 22, 5);
    p.shine(darker(metal, 0.05));
    for (int i = 0; i < 3; ++i) {
        p.ellipse(30 + i * 20.0, 79, i == 1 ? 7 : 5, i == 1 ? 6 : 5);
        p.shine(gems[(i + 1) % 3]);
    }
    p.poly({50, 42, 56, 52, 50, 62, 44, 52});
    p.shine(gems[0]);
}

void pig(Pen& p, int v) {
    const Rgb skin = v ? rgb(0xf5c09a) : rgb(0xf8a8c2);
    for (int s : {-1, 1}) {
        p.move(50 + s * 16.0, 28);
        p.line(50 + s * 36.0, 10);
        p.line(50 + s * 38.0, 38);
        p.close();
        p.fill(darker(skin, 0.05));
    }
    p.ellipse(50, 56, 40, 36);
    p.shine(skin);
    eyes(p, 35, 65, 46, 4.5);
    p.ellipse(50, 64, 15, 11);
    p.fill(darker(skin, 0.08));
    p.ellipse(45, 64, 2.8, 4);
    p.ellipse(55, 64, 2.8, 4);
    p.fill(darker(skin, 0.5), kFlat);
    p.move(43, 80);
    p.curve(47, 83, 53, 83, 57, 80);
    p.stroke(kInk);
    cheeks(p, 24, 76, 62, 6);
    if (v == 1) { // flower behind the ear
        // Petals start at -90 degrees, so one points straight up; the ring of overlapping circles
        // becomes one shape through kUnion.
        for (int i = 0; i < 5; ++i)
            p.circle(80 + 6 * std::cos(rad(72 * i - 90)), 20 + 6 * std::sin(rad(72 * i - 90)), 5);
        p.fill(kWhite, kOutline | kUnion);
        p.circle(80, 20, 3.5);
        p.fill(rgb(0xffd23a), kFlat);
    }
}

void turtle(Pen& p, int v) {
    const Rgb skin = v ? rgb(0x9ad8c8) : rgb(0x9ad85a);
    const Rgb shell = v ? rgb(0x2f9ab0) : rgb(0xd98e3a);
    for (double x : {26.0, 70.0}) {
        p.ellipse(x, 76, 9, 12);
        p.fill(skin);
    }
    p.poly({12, 64, 2, 70, 14, 72});
    p.fill(skin);
    p.circle(84, 56, 13);
    p.shine(skin);
    eyes(p, 88, 88, 52, 3.2);
    smile(p, 88, 61, 6);
    auto dome = [&] {
        p.move(8, 68);
        p.curve(8, 30, 30, 18, 48, 18);
        p.curve(66, 18, 88, 30, 88, 68);
        p.close();
    };
    dome();
    p.shine(shell, 0);
    dome();
    p.clip();
    const Rgb pat = v ? rgb(0x86e0e8) : rgb(0x9a5a24);
    cairo_new_sub_path(p.cr());
    // A hexagon of radius 12 around (48, 44), followed by a spoke from every corner. The spokes
    // end 40 units from the centre, past the edge of the dome, where the clip cuts them.
    for (int i = 0; i < 6; ++i)
        p.line(48 + 12 * std::cos(rad(60 * i)), 44 + 12 * std::sin(rad(60 * i)));
    p.close();
    p.stroke(pat, 3);
    for (int i = 0; i < 6; ++i) {
        const double a = rad(60 * i);
        p.move(48 + 12 * std::cos(a), 44 + 12 * std::sin(a));
        p.line(48 + 40 * std::cos(a), 44 + 40 * std::sin(a));
    }
    p.stroke(pat, 3);
    p.unclip();
    dome();
    p.outline();
    p.rrect(6, 64, 84, 8, 4);
    p.fill(lighter(shell, 0.35));
}

void partyBall(Pen& p, int v) {
    if (v == 0) { // american football
        // Drawn level around the origin and turned by -35 degrees, so that panels and laces need
        // no trigonometry. The save and restore pair covers the whole variant.
        cairo_save(p.cr());
        cairo_translate(p.cr(), 50, 50);
        cairo_rotate(p.cr(), rad(-35));
        p.move(-48, 0);
        p.curve(-30, -30, 30, -30, 48, 0);
        p.curve(30, 30, -30, 30, -48, 0);
        p.close();
        p.shine(rgb(0xa8582e));
        for (int s : {-1, 1}) {
            p.move(s * 30.0, -16);
            p.curve(s * 26.0, -6, s * 26.0, 6, s * 30.0, 16);
            p.stroke(kWhite, 3.2);
        }
        p.move(-12, 0);
        p.line(12, 0);
        p.stroke(kWhite, 2.8);
        for (int i = -2; i <= 2; ++i) {
            p.move(i * 5.0, -5);
            p.line(i * 5.0, 5);
        }
        p.stroke(kWhite, 2.6);
        cairo_restore(p.cr());
    } else { // beach ball
        const Rgb gores[] = {rgb(0xff4a4a), kWhite, rgb(0x3a9cf0), kWhite, rgb(0xffd23a), kWhite};
        for (int i = 0; i < 6; ++i) {
            p.move(50, 50);
            // Six gores of 60 degrees, the first starting at the top. They are filled without
            // outline; ink would otherwise be drawn along the straight edges between them.
            p.arc(50, 50, 44, -90 + i * 60.0, -30 + i * 60.0);
            p.close();
            p.fill(gores[i], 0);
        }
        p.circle(50, 50, 44);
        p.outline();
        p.circle(50, 50, 7);
        p.fill(kWhite);
        p.glint(34, 28, 11, 6);
    }
}

void bug(Pen& p, int v) {
    if (v == 0) { // ladybird
        const Rgb red = rgb(0xe8303c);
        // Feelers and legs come before head and shell, which hide their inner ends. Lines that
        // stick out show up in the blank as rim-coloured lines, because a plain stroke has no Body
        // part.
        for (int s : {-1, 1}) {
            p.move(50 + s * 8.0, 24);
            p.curve(50 + s * 10.0, 14, 50 + s * 18.0, 8, 50 + s * 22.0, 8);
            p.stroke(kInk, 2.6);
            p.circle(50 + s * 22.0, 8, 3.5);
            p.fill(kInk, kFlat);
            for (int i = 0; i < 3; ++i) {
                p.move(50 + s * 30.0, 46 + i * 16.0);
                p.line(50 + s * 44.0, 42 + i * 18.0);
            }
            p.stroke(kInk, 3);
        }
        p.ellipse(50, 32, 18, 14);
        p.fill(rgb(0x34323e));
        eyes(p, 43, 57, 30, 2.4);
        p.circle(50, 60, 36);
        p.shine(red);
        p.circle(50, 60, 36);
        p.clip();
        const double sx[] = {34, 66, 30, 70, 42, 58}, sy[] = {46, 46, 70, 70, 84, 84};
        for (int i = 0; i < 6; ++i)
            p.circle(sx[i], sy[i], 6.5);
        p.fill(rgb(0x34323e), kFlat);
        // The wing split is drawn inside the clip, so it may run on to y = 100 although the shell
        // ends at 96.
        p.move(50, 20);
        p.line(50, 100);
        p.stroke(kInk, kLine);
        p.unclip();
        p.circle(50, 60, 36);
        p.outline();
        p.glint(36, 38, 8, 4);
    } else { // bee
        const Rgb yellow = rgb(0xffd23a);
        p.poly({90, 60, 99, 62, 90, 66});
        p.fill(rgb(0x34323e));
        auto body = [&] { p.ellipse(54, 62, 38, 28); };
        body();
        p.shine(yellow);
        body();
        p.clip();
        for (double x : {48.0, 66.0, 84.0})
            p.rrect(x, 30, 9, 70, 0);
        p.flat(rgb(0x34323e));
        p.unclip();
        body();
        p.outline();
        for (int s : {0, 1}) {
            p.ellipse(52 + s * 16.0, 26, 11, 18, s ? 25.0 : -20.0);
            p.fill(rgb(0xe0f4ff));
        }
        eyes(p, 30, 30, 56, 4.5);
        smile(p, 28, 70, 10);
        cheeks(p, 22, 22, 64, 4);
        p.move(22, 40);
        p.curve(18, 30, 14, 24, 8, 22);
        p.stroke(kInk, 2.6);
        p.circle(8, 22, 3.5);
        p.fill(kInk, kFlat);
    }
}

void helicopter(Pen& p, int v) {
    const Rgb paint = v ? rgb(0x3e8ff0) : rgb(0xff8a2a);
    p.move(50, 20);
    p.line(50, 30);
    p.tube(rgb(0x5a5a6e), 5);
    p.rrect(4, 14, 92, 7, 3.5);
    p.fill(rgb(0x5a5a6e));
    p.move(30, 80);
    p.line(28, 90);
    p.move(62, 80);
    p.line(64, 90);
    p.stroke(rgb(0x5a5a6e), 4);
    p.move(16, 91);
    p.line(78, 91);
    p.tube(rgb(0x5a5a6e), 5);
    p.move(36, 56);
    p.line(10, 48);
    p.tube(paint, 10);
    p.circle(9, 46, 9);
    p.fill(rgb(0xcfd5e0));
    p.circle(9, 46, 3);
    p.fill(rgb(0x5a5a6e), kFlat);
    p.ellipse(56, 56, 32, 24);
    p.shine(paint);
    p.move(62, 34);
    p.curve(78, 34, 88, 46, 88, 58);
    p.line(62, 58);
    p.close();
    p.shine(kGlass);
    p.rrect(38, 44, 12, 10, 3);
    p.fill(kGlass);
    p.rrect(26, 66, 50, 4, 2);
    p.flat(kWhite);
}

void cactus(Pen& p, int v) {
    const Rgb green = v ? rgb(0x5ad0a0) : rgb(0x5cbf5a);
    const Rgb pot = v ? rgb(0x5a9af0) : rgb(0xe0784a);
    // Each arm is one bent tube that starts inside the trunk, which spans x = 38 to 62, so the
    // trunk painted next hides the joint.
    p.move(42, 58);
    p.line(26, 58);
    p.line(26, 40);
    p.tube(green, 14);
    p.move(58, 50);
    p.line(74, 50);
    p.line(74, 30);
    p.tube(green, 14);
    p.rrect(38, 14, 24, 66, 12);
    p.shine(green);
    for (int i = 0; i < 4; ++i) {
        const double y = 28 + i * 12.0;
        p.move(42, y);
        p.line(39, y - 2);
        p.move(58, y + 5);
        p.line(61, y + 3);
    }
    p.stroke(kInk, 1.6);
    eyes(p, 45, 55, 36, 2.6);
    smile(p, 50, 43, 6);
    if (v == 1) {
        for (int i = 0; i < 5; ++i)
            p.circle(50 + 6 * std::cos(rad(72 * i - 90)), 12 + 6 * std::sin(rad(72 * i - 90)), 5);
        p.fill(rgb(0xff6aa8), kOutline | kUnion);
        p.circle(50, 12, 3.4);
        p.fill(rgb(0xffe45a), kFlat);
    }
    // The pot is placed late and hides the foot of the trunk, which reaches down to y = 80.
    p.poly({24, 76, 76, 76, 70, 98, 30, 98});
    p.shine(pot);
    p.rrect(20, 70, 60, 12, 4);
    p.fill(lighter(pot, 0.15));
}

void elephant(Pen& p, int v) {
    const Rgb skin = v ? rgb(0xf5a8c8) : rgb(0xa89ad8);
    for (int s : {-1, 1}) {
        p.ellipse(50 + s * 30.0, 44, 20, 25, s * 10.0);
        p.fill(skin);
        p.ellipse(50 + s * 31.0, 45, 12, 16, s * 10.0);
        p.flat(lighter(skin, 0.35));
    }
    // The trunk is laid under the head, whose lower edge at y = 76 hides its root at 66.
    p.move(50, 66);
    p.curve(50, 80, 50, 88, 58, 92);
    p.curve(64, 94, 68, 88, 66, 84);
    p.tube(skin, 13);
    p.circle(50, 46, 30);
    p.shine(skin);
    eyes(p, 38, 62, 44, 4.2);
    cheeks(p, 30, 70, 56, 5);
    for (int s : {-1, 1}) {
        p.move(50 + s * 12.0, 66);
        p.curve(50 + s * 14.0, 74, 50 + s * 18.0, 76, 50 + s * 22.0, 74);
        p.tube(kWhite, 5);
    }
    if (v == 1) {
        p.move(50, 16);
        p.line(50, 8);
        p.stroke(kInk, 2);
        p.circle(50, 7, 4);
        p.fill(rgb(0xffd23a));
    }
}

void longneck(Pen& p, int v) {
    const Rgb skin = v ? rgb(0xb6dc44) : rgb(0x7cc0f0);
    const Rgb spot = v ? rgb(0x6aa82a) : rgb(0x4a8ad0);
    for (double x : {28.0, 56.0}) {
        p.rrect(x - 5, 64, 11, 30, 5);
        p.fill(darker(skin, 0.12));
    }
    p.move(14, 66);
    p.curve(10, 70, 6, 72, 1, 72);
    p.curve(8, 80, 20, 80, 28, 76);
    p.close();
    p.fill(skin);
    // The neck is a tube of 14 whose lower end at (58, 58) lies inside the body ellipse and whose
    // upper end disappears under the head.
    p.move(58, 58);
    p.curve(66, 40, 70, 24, 76, 16);
    p.tube(skin, 14);
    p.ellipse(82, 14, 14, 10, -10);
    p.shine(skin);
    p.ellipse(42, 64, 32, 20);
    p.shine(skin);
    for (double x : {34.0, 66.0}) {
        p.rrect(x - 5, 70, 11, 26, 5);
        p.fill(skin);
    }
    p.circle(34, 56, 4);
    p.circle(48, 52, 5);
    p.circle(44, 66, 3.5);
    p.circle(58, 62, 3);
    p.flat(spot);
    eyes(p, 84, 84, 11, 2.6);
    p.move(88, 18);
    p.curve(90, 20, 93, 19, 95, 16);
    p.stroke(kInk, 2);
}

void balloon(Pen& p, int v) {
    const Rgb a = v ? rgb(0x4aa8f0) : rgb(0xe8403c);
    const Rgb b = v ? kWhite : rgb(0xffd23a);
    for (int s : {-1, 1}) {
        p.move(50 + s * 14.0, 72);
        p.line(50 + s * 9.0, 84);
        p.stroke(rgb(0x7a5a3a), 1.8);
    }
    p.rrect(39, 82, 22, 15, 3);
    p.shine(rgb(0xc08040));
    p.move(39, 88);
    p.line(61, 88);
    p.stroke(darker(rgb(0xc08040), 0.3), 1.6);
    auto env = [&] {
        p.move(38, 74);
        p.curve(8, 60, 8, 4, 50, 4);
        p.curve(92, 4, 92, 60, 62, 74);
        p.close();
    };
    env();
    p.fill(a, 0);
    env();
    p.clip();
    // Two nested ellipses make the stripes: the wide one in b, then the narrow one in a over its
    // middle. At the widest point b shows from x = 26 to 41 and from 59 to 74.
    for (int i = 0; i < 2; ++i) {
        const double w = i ? 9 : 24;
        p.ellipse(50, 40, w, 44);
        if (i) {
            p.fill(a, 0);
        } else {
            p.fill(b, 0);
        }
    }
    p.rrect(0, 60, 100, 6, 0);
    p.flat(v ? rgb(0xffd23a) : kWhite);
    p.unclip();
    env();
    p.outline();
    p.glint(30, 22, 7, 11, 20);
    p.rrect(38, 72, 24, 4, 2);
    p.fill(rgb(0x7a5a3a));
}

void gem(Pen& p, int v) {
    const Rgb stone = v ? rgb(0xf04a78) : rgb(0x4ac8f0);
    p.poly({8, 34, 28, 10, 72, 10, 92, 34, 50, 94});
    p.shine(stone);
    // The lighter upper facets are painted over the inner part of the ink line, so the outline is
    // traced once more at the end.
    p.poly({8, 34, 92, 34, 72, 10, 28, 10});
    p.fill(lighter(stone, 0.3), 0);
    p.move(8, 34);
    p.line(92, 34);
    p.move(28, 10);
    p.line(38, 34);
    p.line(50, 10);
    p.line(62, 34);
    p.line(72, 10);
    p.move(38, 34);
    p.line(50, 94);
    p.line(62, 34);
    p.stroke(darker(stone, 0.3), 2);
    p.glint(30, 22, 8, 4, -10);
    p.poly({72, 48, 74, 54, 80, 56, 74, 58, 72, 64, 70, 58, 64, 56, 70, 54});
    p.fill(kWhite, kFlat);
    p.poly({8, 34, 28, 10, 72, 10, 92, 34, 50, 94});
    p.outline();
}

// ---------------------------------------------------------------------------------------------

using ShapeFn = void (*)(Pen&, int);

// Neighbouring entries come from different families so that a gallery page mixes them up.
constexpr ShapeFn kShapes[] = {
    cat,           rocket,    iceCream,    sportsBall,     robot,    trex,     guitar,          planet,
    car,           donut,     frog,        drum,           ufo,      bear,     cupcake,         penguin,
    airplane,      fish,      octopus,     apple,          duck,     alien,    happyStar,       bus,
    pizzaOrBurger, owl,       stegosaurus, trumpetOrPiano, bunny,    sailboat, melonOrCherries, ghost,
    moon,          lollipop,  dog,         train,          mushroom, whale,    crown,           pig,
    turtle,        partyBall, bug,         helicopter,     cactus,   elephant, longneck,        balloon,
    gem,
};
// Position in the table decides the prize number, so moving an entry gives existing numbers other
// pictures: entry 0 is prizes 1 and 50, entry 48 prizes 49 and 98.
constexpr int kShapeCount = static_cast<int>(sizeof(kShapes) / sizeof(kShapes[0]));
constexpr int kPrizeCount = 98;
// Adding or removing a shape stops the build until the counts match. With one entry fewer, prize
// 97 would ask for variant 2.
static_assert(kShapeCount * 2 == kPrizeCount, "every shape comes in two variants");

// number has to be checked by the caller first, as the table is indexed without a test. size is
// the side of the picture in the units of cr; the save and restore pair leaves transform, line
// style and source of cr as they were.
void drawShape(cairo_t* cr, int number, double size, Pass pass) {
    cairo_save(cr);
    cairo_scale(cr, size / kBox, size / kBox);
    // Shapes may touch the box edge; the margin keeps their outlines inside the picture.
    cairo_translate(cr, kBox / 2, kBox / 2);
    // Shrinks around the middle: the box edges 0 and 100 move to 3 and 97. That leaves 3 units of
    // margin, more than the 1.5 that half an outline takes after the scaling.
    cairo_scale(cr, kFill, kFill);
    cairo_translate(cr, -kBox / 2, -kBox / 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_path(cr);
    Pen pen(cr, pass);
    // Numbers 1 to 49 give variant 0 and 50 to 98 variant 1 of the same shapes: 50 maps to index 0
    // and variant 1, the second cat.
    kShapes[(number - 1) % kShapeCount](pen, (number - 1) / kShapeCount);
    cairo_restore(cr);
}

// Question mark about 45 units tall, centred on (cx, cy) and scaled by k.
void questionMark(cairo_t* cr, double cx, double cy, double k) {
    // Changes the transform and line cap without restoring them, so the caller wraps the call in a
    // save and restore. The source set by the caller is used for both hook and dot.
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, k, k);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_path(cr);
    // Hook and stem are one stroke, 7 wide; the mark then reaches from -23.5 at the top to 21.4 at
    // the bottom of the dot.
    cairo_arc(cr, 0, -10, 10, kPi * 1.05, kPi * 2.25);
    cairo_curve_to(cr, 3, -2, 0, 0, 0, 6);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    cairo_arc(cr, 0, 17, 4.4, 0, 2 * kPi);
    cairo_fill(cr);
}

bool valid(int number) {
    return number >= 1 && number <= kPrizeCount;
}

// Where the question mark goes: the point of the silhouette farthest from its edge, found with a
// chamfer distance transform on a coarse rendering. Returns centre and clearance in picture units
// (0..kBox), so thin or hollow toys still get their mark on solid ground.
struct Spot {
    double x, y, r;
};

// Renders the Body pass at 64 by 64 through drawShape, so the margin is the same as in the real
// picture and the result can be used there without applying kFill again.
Spot interiorSpot(int number) {
    constexpr int n = 64;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, n, n);
    cairo_t* c = cairo_create(s);
    drawShape(c, number, n, Pass::Body);
    cairo_destroy(c);
    // Pending drawing has to be written out before the pixels are read directly, and they have to
    // be evaluated before the surface is destroyed below.
    cairo_surface_flush(s);
    const unsigned char* px = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    std::vector<double> d(n * n);
    // Pixels at least half covered start at a huge distance, the others at 0; the two sweeps then
    // lower each value to its approximate distance from the nearest empty pixel.
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            d[y * n + x] = px[y * stride + x] >= 128 ? 1e9 : 0.0;
    cairo_surface_destroy(s);
    // Outside the image counts as empty, so a toy that touches the border gets a small clearance
    // there.
    auto at = [&](int x, int y) { return (x < 0 || y < 0 || x >= n || y >= n) ? 0.0 : d[y * n + x]; };
    const double diag = std::sqrt(2.0);
    // First sweep, from the top left: each pixel looks at neighbours already updated, at a cost of
    // 1 straight and about 1.41 diagonally. A filled pixel with an empty one to its left becomes
    // 1, and the next one to the right at most 2.
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            double& v = d[y * n + x];
            v = std::fmin(v, std::fmin(at(x - 1, y) + 1, at(x, y - 1) + 1));
            v = std::fmin(v, std::fmin(at(x - 1, y - 1) + diag, at(x + 1, y - 1) + diag));
        }
    // The second sweep runs backwards over the other four neighbours, so that edges to the right
    // and below count as well. It must follow the first and start at the opposite corner.
    for (int y = n - 1; y >= 0; --y)
        for (int x = n - 1; x >= 0; --x) {
            double& v = d[y * n + x];
            v = std::fmin(v, std::fmin(at(x + 1, y) + 1, at(x, y + 1) + 1));
            v = std::fmin(v, std::fmin(at(x + 1, y + 1) + diag, at(x - 1, y + 1) + diag));
        }
    // Among near-equal clearances prefer the one nearest the middle of the picture.
    Spot best{kBox / 2, kBox / 2, 0};
    double bestScore = -1e9;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const double off = std::hypot(x + 0.5 - n / 2.0, y + 0.5 - n / 2.0);
            // Each pixel of distance from the middle costs 0.08: a spot 10 pixels off needs 0.8
            // more clearance to match one in the centre.
            const double score = d[y * n + x] - 0.08 * off;
            // If no pixel is filled, the default stays: the middle with zero clearance, which
            // drawPrizeBlank turns into its smallest mark.
            if (d[y * n + x] > 0 && score > bestScore) {
                bestScore = score;
                // Pixels to picture units, a factor of 100 / 64 = 1.5625: pixel 31 becomes 49.2
                // and a clearance of 10 becomes 15.6.
                best = {(x + 0.5) * kBox / n, (y + 0.5) * kBox / n, d[y * n + x] * kBox / n};
            }
        }
    return best;
}

} // namespace

int prizePixelSize() {
    return 256;
}

void drawPrize(cairo_t* cr, int number, double size) {
    // A number outside 1 to 98 draws nothing and reports nothing, leaving the context untouched.
    if (!valid(number)) return;
    drawShape(cr, number, size, Pass::Colour);
}

// Layers the blank: the rim straight onto cr, the body as a toned fill over it, then the mark. The
// rim has to come first, since the body covers its inside.
void drawPrizeBlank(cairo_t* cr, int number, double size) {
    if (!valid(number)) return;
    drawShape(cr, number, size, Pass::Rim);
    // The body goes into a group and not onto the picture, because its alpha is needed twice as a
    // mask: for the tone and for the question mark. Its own colour is dropped that way.
    cairo_push_group(cr);
    drawShape(cr, number, size, Pass::Body);
    cairo_pattern_t* body = cairo_pop_group(cr);

    cairo_pattern_t* tone = cairo_pattern_create_linear(0, 0, 0, size);
    const Rgb top = lighter(kBlankBody, 0.12), bottom = darker(kBlankBody, 0.06);
    cairo_pattern_add_color_stop_rgb(tone, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(tone, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, tone);
    cairo_mask(cr, body);
    cairo_pattern_destroy(tone);

    // The question mark only shows where the silhouette is.
    cairo_push_group(cr);
    cairo_save(cr);
    // Same units as the Spot result, without the kFill shrink, which the coordinates already
    // contain.
    cairo_scale(cr, size / kBox, size / kBox);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
    const Spot spot = interiorSpot(number);
    // A clearance of 24 or more gives the full-size mark, 18 gives 0.75 and anything under 14.4
    // the floor of 0.6. The + 1 makes up for the mark's middle lying about one unit above its
    // origin at full size.
    questionMark(cr, spot.x, spot.y + 1, std::clamp(spot.r / 24.0, 0.6, 1.0));
    cairo_restore(cr);
    cairo_pop_group_to_source(cr);
    // Masking with the body cuts the mark at the silhouette and keeps it off holes. body can be
    // released after this second use.
    cairo_mask(cr, body);
    cairo_pattern_destroy(body);
}

} // namespace artgen

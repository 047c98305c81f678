// Drawing helpers shared by every picture: one cartoon look (thick dark outline, soft vertical
// gradient, glossy highlight, soft drop shadow) so that all screens belong together.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

namespace artgen {

struct Rgb {
    double r, g, b;

    Rgb mix(Rgb o, double t) const { return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t}; }
    Rgb lighter(double t) const { return mix({1, 1, 1}, t); }
    Rgb darker(double t) const { return mix({0, 0, 0}, t); }
};

constexpr Rgb hex(std::uint32_t v) {
    return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0};
}

// The palette.
inline constexpr Rgb kInk = hex(0x2a1b3d); // outlines
inline constexpr Rgb kWhite = hex(0xffffff);
inline constexpr Rgb kRed = hex(0xf0413c);
inline constexpr Rgb kOrange = hex(0xff9a1f);
inline constexpr Rgb kYellow = hex(0xffd23c);
inline constexpr Rgb kGreen = hex(0x5ccf3a);
inline constexpr Rgb kTeal = hex(0x25c6c0);
inline constexpr Rgb kBlue = hex(0x3a8ef0);
inline constexpr Rgb kPurple = hex(0x9a5cf0);
inline constexpr Rgb kPink = hex(0xff6fb5);
inline constexpr Rgb kBrown = hex(0x8a4f2a);
inline constexpr Rgb kGrey = hex(0xa9b4c6);

using PathFn = std::function<void(cairo_t*)>;

inline constexpr double kPi = 3.14159265358979323846;
inline double rad(double deg) {
    return deg * kPi / 180;
}

void setColor(cairo_t* cr, Rgb c, double alpha = 1.0);

// One stop of a gradient: where it stands (0 to 1), its colour and its opacity.
struct ColourStop {
    double at;
    Rgb colour;
    double alpha = 1;
};
// Makes a gradient through `stops` the source: linear from (x0, y0) to (x1, y1), or radial
// from the circle (cx0, cy0, r0) to the circle (cx1, cy1, r1). The caller fills, strokes or
// paints with it.
void linearSource(cairo_t* cr, double x0, double y0, double x1, double y1,
                  std::initializer_list<ColourStop> stops);
void radialSource(cairo_t* cr, double cx0, double cy0, double r0, double cx1, double cy1, double r1,
                  std::initializer_list<ColourStop> stops);

// Paths (they only build the path; the caller fills or strokes).
void circlePath(cairo_t* cr, double cx, double cy, double r);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotDeg = 0);
void eggPath(cairo_t* cr, double cx, double cy, double w, double h);
void heartPath(cairo_t* cr, double cx, double cy, double size);

// Fills the path with a top-to-bottom gradient of `base` (lighter at the top) and outlines it.
void fillGradient(cairo_t* cr, const PathFn& path, Rgb base, double light = 0.35, double dark = 0.25);
void outline(cairo_t* cr, const PathFn& path, double width, Rgb ink = kInk);
// Strokes the current path in dashes `on` long with gaps `off` long; later strokes are solid again.
void dashedStroke(cairo_t* cr, double on, double off, double width, Rgb colour, double alpha = 1.0);
// The full cartoon treatment: soft shadow, gradient fill, outline, glossy highlight.
void cartoonShape(cairo_t* cr, const PathFn& path, Rgb base, double lineWidth, bool gloss = true,
                  bool shadow = true);
// A white glossy band over the upper part of the path's extents, clipped to the path.
void gloss(cairo_t* cr, const PathFn& path, double strength = 0.45);
void softShadow(cairo_t* cr, const PathFn& path, double dx, double dy, double alpha = 0.25);
// Paints everything with `middle` across the centre fading to `edge` at the left and right, as
// a cabinet lit from the front.
void cabinetShade(cairo_t* cr, double width, Rgb edge, Rgb middle);

// A soft round glow about (cx, cy): `colour` at `alpha` out to `inner`, fading to nothing at
// `outer`.
void glow(cairo_t* cr, double cx, double cy, double inner, double outer, Rgb colour, double alpha);

// Fills `rays` thin wedges spreading from (cx, cy) past the picture's edges, alternating with
// gaps of the same width: the sunburst behind logos and promotions.
void sunburst(cairo_t* cr, double cx, double cy, int rays, Rgb colour, double alpha);

// Text centred on (cx, cy), bold cartoon font, filled with a gradient and outlined.
void cartoonText(cairo_t* cr, const std::string& text, double cx, double cy, double size, Rgb fill,
                 double lineWidth, Rgb ink = kInk);
// Largest font size at which `text` fits into maxWidth, at most `size`.
double fitTextSize(cairo_t* cr, const std::string& text, double size, double maxWidth);
void plainText(cairo_t* cr, const std::string& text, double cx, double cy, double size, Rgb fill,
               bool bold = true);

// A rounded, glossy pill button with a label; fills the whole w x h box.
void pillButton(cairo_t* cr, double w, double h, Rgb base, const std::string& label);
// A round glossy button; the icon is drawn by `icon` in a box centred on (0, 0) of size r.
void roundButton(cairo_t* cr, double cx, double cy, double r, Rgb base,
                 const std::function<void(cairo_t*, double)>& icon);
// A white cross with an ink edge, for a close button's icon (roundButton's box of size r).
void crossIcon(cairo_t* cr, double r);

// Small deterministic generator for scattering decorations.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : state_(seed * 2654435761u + 12345u) {}
    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    double uniform(double lo, double hi) { return lo + (hi - lo) * (next() % 1000000) / 1000000.0; }

private:
    std::uint32_t state_;
};

} // namespace artgen

// The browser build's icons: the game's own icon (icon_art.cpp) for the page and the home
// screen, and a maskable version of it: the same sky-blue ground, ring of light and rainbow
// egg, the ground running to every edge and the egg inside the middle 80%, so a launcher may
// crop it to a circle or a rounded square.
#include "art.hpp"
#include "egg_art.hpp"
#include "icon_art.hpp"
#include "style.hpp"

namespace artgen {

namespace {

// The egg picture's height (drawFoilEgg's units) and how tall it stands in the maskable icon.
constexpr double kEggHeight = 455, kEggShare = 0.62;

void maskableIcon(cairo_t* cr, double size) {
    radialSource(cr, size * 0.5, size * 0.38, 0, size * 0.5, size * 0.5, size * 0.75,
                 {{0, hex(0x8fd8ff)}, {0.6, kBlue}, {1, kBlue.darker(0.25)}});
    cairo_paint(cr);
    circlePath(cr, size * 0.5, size * 0.5, size * 0.3);
    radialSource(cr, size * 0.5, size * 0.5, 0, size * 0.5, size * 0.5, size * 0.3,
                 {{0, kYellow, 0.85}, {1, kYellow, 0}});
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, size * 0.5, size * 0.5);
    cairo_rotate(cr, rad(-12));
    const double k = size * kEggShare / kEggHeight;
    cairo_scale(cr, k, k);
    drawFoilEgg(cr, "egg_rainbow");
    cairo_restore(cr);
}

} // namespace

void addWebIconArt(std::vector<Picture>& out) {
    for (int px : {192, 512}) {
        const double s = px;
        out.push_back({"icons/icon-" + std::to_string(px) + ".png", s, s, 1,
                       [](cairo_t* cr, double w, double) { drawIcon(cr, w); }});
        out.push_back({"icons/maskable-" + std::to_string(px) + ".png", s, s, 1,
                       [](cairo_t* cr, double w, double) { maskableIcon(cr, w); }});
    }
}

} // namespace artgen

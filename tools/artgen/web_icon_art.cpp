// The home-screen icons of the browser build: a golden foil egg in a sunburst on the game's
// night purple. The background runs to every edge and the egg stays inside the middle 80%,
// so a launcher may crop the icon to a circle or a rounded square ("maskable").
#include "art.hpp"
#include "egg_art.hpp"
#include "style.hpp"

namespace artgen {

namespace {

// Drawn in a 512-unit box; the files are that box at their own pixel sizes.
constexpr double kIconBox = 512;
// The egg picture's size (drawFoilEgg's units) and how tall it stands in the icon.
constexpr double kEggHeight = 455, kEggShare = 0.62;

void webIcon(cairo_t* cr, double w, double h) {
    cairo_scale(cr, w / kIconBox, h / kIconBox);
    radialSource(cr, kIconBox / 2, kIconBox * 0.42, 0, kIconBox / 2, kIconBox * 0.42, kIconBox * 0.75,
                 {{0, hex(0x7a3fd0)}, {1, hex(0x1b1030)}});
    cairo_paint(cr);
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, kIconBox, kIconBox);
    cairo_clip(cr);
    sunburst(cr, kIconBox / 2, kIconBox / 2, 16, kYellow, 0.12);
    cairo_restore(cr);
    glow(cr, kIconBox / 2, kIconBox / 2, kIconBox * 0.2, kIconBox * 0.4, kYellow, 0.35);
    cairo_save(cr);
    cairo_translate(cr, kIconBox / 2, kIconBox / 2);
    const double k = kIconBox * kEggShare / kEggHeight;
    cairo_scale(cr, k, k);
    drawFoilEgg(cr, "egg_gold");
    cairo_restore(cr);
}

} // namespace

void addWebIconArt(std::vector<Picture>& out) {
    for (int px : {192, 512})
        out.push_back({"icons/icon-" + std::to_string(px) + ".png", static_cast<double>(px),
                       static_cast<double>(px), 1, webIcon});
}

} // namespace artgen

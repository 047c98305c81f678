// The game's icon: a rainbow foil egg on a sky-blue rounded tile, the same drawing at every
// size (the hicolor PNGs, the scalable SVG, the window's icon).
#include "icon_art.hpp"

#include "art.hpp"
#include "egg_art.hpp"
#include "style.hpp"

#include <cairo-svg.h>

#include <cstdio>
#include <filesystem>

namespace artgen {

namespace {

// The tile fills the icon less a margin, as desktop icon sets leave one.
constexpr double kMargin = 0.04;
// The egg picture is 357 x 455 pixels, drawn centred on the origin.
constexpr double kEggHeight = 455;

} // namespace

void drawIcon(cairo_t* cr, double size) {
    const double m = size * kMargin, tile = size - 2 * m, r = tile * 0.22;
    auto tilePath = [&](cairo_t* c) { roundedRect(c, m, m, tile, tile, r); };
    cairo_save(cr);
    tilePath(cr);
    radialSource(cr, size * 0.5, size * 0.38, 0, size * 0.5, size * 0.5, tile * 0.75,
                 {{0, hex(0x8fd8ff)}, {0.6, kBlue}, {1, kBlue.darker(0.25)}});
    cairo_fill(cr);
    // A ring of light behind the egg.
    circlePath(cr, size * 0.5, size * 0.53, tile * 0.36);
    radialSource(cr, size * 0.5, size * 0.53, 0, size * 0.5, size * 0.53, tile * 0.36,
                 {{0, kYellow, 0.85}, {1, kYellow, 0}});
    cairo_fill(cr);
    outline(cr, tilePath, size / 40, kInk);
    cairo_restore(cr);

    cairo_save(cr);
    cairo_translate(cr, size * 0.5, size * 0.53);
    cairo_rotate(cr, rad(-12));
    const double k = tile * 0.78 / kEggHeight;
    cairo_scale(cr, k, k);
    drawFoilEgg(cr, "egg_rainbow");
    cairo_restore(cr);
}

int writeIcons(const std::filesystem::path& dir, const std::string& name) {
    int failures = 0;
    for (int size : kIconSizes) {
        const std::string px = std::to_string(size);
        const std::filesystem::path file = dir / "hicolor" / (px + "x" + px) / "apps" / (name + ".png");
        std::filesystem::create_directories(file.parent_path());
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
        cairo_t* cr = cairo_create(s);
        drawIcon(cr, size);
        cairo_destroy(cr);
        if (cairo_surface_write_to_png(s, file.string().c_str()) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "artgen: cannot write %s\n", file.string().c_str());
            ++failures;
        }
        cairo_surface_destroy(s);
    }
    const std::filesystem::path svg = dir / "hicolor" / "scalable" / "apps" / (name + ".svg");
    std::filesystem::create_directories(svg.parent_path());
    constexpr double kSvgSize = 256;
    cairo_surface_t* s = cairo_svg_surface_create(svg.string().c_str(), kSvgSize, kSvgSize);
    cairo_svg_surface_set_document_unit(s, CAIRO_SVG_UNIT_PX);
    cairo_t* cr = cairo_create(s);
    drawIcon(cr, kSvgSize);
    cairo_destroy(cr);
    cairo_surface_finish(s);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "artgen: cannot write %s\n", svg.string().c_str());
        ++failures;
    }
    cairo_surface_destroy(s);
    std::printf("artgen: wrote the icon at %zu sizes and as SVG to %s\n", kIconSizes.size(),
                dir.string().c_str());
    return failures == 0 ? 0 : 1;
}

void addIconArt(std::vector<Picture>& out) {
    out.push_back({"assets/images/icon.png", kWindowIconSize, kWindowIconSize, 1,
                   [](cairo_t* cr, double w, double) { drawIcon(cr, w); }});
}

} // namespace artgen

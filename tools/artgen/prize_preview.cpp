// Renders every prize and its blank into one contact sheet, the way the gallery shows them:
// each picture rendered at its PNG size, then fitted to 110 units.
// Usage: prize_preview OUT.png [LARGE1.png [LARGE2.png]]
// The LARGE sheets show the prizes at about the size the win popup reveals them.
#include "prizes.hpp"

#include <cli/commandLine.hpp>

#include <chrono>
#include <cstdint>
#include <cstdio>

namespace {

// This must agree with the count in prize_list.cpp, which is a separate constant. It also has to
// stay even, because the close-ups split it into two halves.
constexpr int kCount = 98;
constexpr int kCols = 14;
constexpr int kCell = 118;
constexpr double kFit = 110;

// The caller owns the returned surface and must destroy it; main does so at the end. A new ARGB32
// surface starts transparent, so the sheet's background shows around the picture.
cairo_surface_t* renderOne(int n, bool blank) {
    const int px = artgen::prizePixelSize();
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, px, px);
    cairo_t* cr = cairo_create(s);
    if (blank) {
        artgen::drawPrizeBlank(cr, n, px);
    } else {
        artgen::drawPrize(cr, n, px);
    }
    cairo_destroy(cr);
    return s;
}

void place(cairo_t* cr, cairo_surface_t* pic, double x, double y, double side) {
    // Scaling comes after the translation, so x, y and side are all in sheet units.
    const double k = side / artgen::prizePixelSize();
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, k, k);
    cairo_set_source_surface(cr, pic, 0, 0);
    // The filter belongs to the source pattern, so it can only be set once the surface has become
    // the source.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

} // namespace

int main(int argc, char** argv) {
    std::string sheetFile;
    std::vector<std::string> closeups;
    CLI::App app{
        "Draws every prize on one review sheet, and optionally close-ups of prizes 1 to 49 and 50 to 98.",
        "prize_preview"};
    cli::setup(app);
    app.add_option("OUT.png", sheetFile, "the review sheet")->required()->type_name("");
    app.add_option("LARGE.png", closeups, "the close-ups, one or two")->expected(0, 2)->type_name("");
    // A negative result means carry on; zero or more is the exit code to return.
    if (const int exit = cli::parse(app, argc, argv); exit >= 0) return exit;
    const auto t0 = std::chrono::steady_clock::now();
    cairo_surface_t* pics[2][kCount];
    for (int b = 0; b < 2; ++b)
        for (int i = 0; i < kCount; ++i)
            pics[b][i] = renderOne(i + 1, b == 1);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    std::printf("rendered %d pictures of %d px in %.0f ms\n", 2 * kCount, artgen::prizePixelSize(), ms);

    // Division rounded up: (98 + 13) / 14 gives 7 rows, and a sheet of 1652 x 1664.
    const int rows = (kCount + kCols - 1) / kCols;
    const int w = kCols * kCell, h = 2 * rows * kCell + 12;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.98, 0.93, 0.82);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.36, 0.24, 0.42);
    // The dark ground for the blanks starts in the middle of the 12 unit gap, at y = 832, and its
    // height of 832 reaches the bottom edge exactly.
    cairo_rectangle(cr, 0, rows * kCell + 6, w, rows * kCell + 6);
    cairo_fill(cr);
    for (int b = 0; b < 2; ++b) {
        for (int i = 0; i < kCount; ++i) {
            // Each picture is centred in its cell with 4 units to spare on each side: i = 15 falls
            // in column 1, row 1, at x = 122 and, for the first set, y = 122.
            const double x = (i % kCols) * kCell + (kCell - kFit) / 2;
            const double y = b * (rows * kCell + 12) + (i / kCols) * kCell + (kCell - kFit) / 2;
            place(cr, pics[b][i], x, y, kFit);
            char label[8];
            std::snprintf(label, sizeof label, "%d", i + 1);
            cairo_set_font_size(cr, 11);
            cairo_move_to(cr, x - 2, y + 8);
            // Labels are black on the light half and white on the dark one.
            cairo_set_source_rgba(cr, b ? 1 : 0, b ? 1 : 0, b ? 1 : 0, 0.55);
            cairo_show_text(cr, label);
        }
    }
    cairo_destroy(cr);
    // Six bits per channel look the same here and keep the sheet small enough to keep in the repository.
    cairo_surface_flush(sheet);
    unsigned char* data = cairo_image_surface_get_data(sheet);
    // Rows are stepped by the stride in bytes, since cairo may pad a row beyond its pixels.
    const int stride = cairo_image_surface_get_stride(sheet);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        // The mask clears the two low bits of each colour, so 0xff becomes 0xfc, along with the
        // byte that RGB24 leaves unused.
        for (int x = 0; x < w; ++x)
            row[x] &= 0xfcfcfcu;
    }
    // Cairo must be told that the pixels were changed behind its back before it uses the surface
    // again.
    cairo_surface_mark_dirty(sheet);
    cairo_surface_write_to_png(sheet, sheetFile.c_str());
    cairo_surface_destroy(sheet);

    // Optional close-ups: prizes 1..49 into the first, 50..98 into the second.
    for (int part = 0; part < 2 && part < static_cast<int>(closeups.size()); ++part) {
        // Each part holds 49 prizes in a 7 x 7 grid, 1750 pixels square. The second starts at
        // index 49, which is prize 50.
        const int side = 250, cols = 7, n = kCount / 2;
        cairo_surface_t* big =
            cairo_image_surface_create(CAIRO_FORMAT_RGB24, cols * side, ((n + cols - 1) / cols) * side);
        cairo_t* bc = cairo_create(big);
        cairo_set_source_rgb(bc, 0.98, 0.93, 0.82);
        cairo_paint(bc);
        for (int i = 0; i < n; ++i)
            place(bc, pics[0][part * n + i], (i % cols) * side, (i / cols) * side, side);
        cairo_destroy(bc);
        cairo_surface_write_to_png(big, closeups[static_cast<size_t>(part)].c_str());
        cairo_surface_destroy(big);
    }
    // The pictures are kept until here because the close-ups reuse them.
    for (auto& set : pics)
        for (auto* s : set)
            cairo_surface_destroy(s);
    return 0;
}

// Gallery frame and page arrows; popup frame, title banners and popup buttons.
#include "art.hpp"
#include "style.hpp"

#include "config/sharedGeometry.hpp"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {
namespace geo = game::geometry;

// A framed panel filling w x h: dark outline, coloured border, light inner panel.
void panel(cairo_t* cr, double w, double h, Rgb border, Rgb inside, double radius) {
    // The outer path sits 8 units in from the left, right and top edges, leaving room for its
    // outline. The height loses 6 more, so in a 750 x 754 popup frame the path ends at y = 740, 14
    // units above the bottom edge.
    const double lw = 8, m = 8;
    const PathFn outer = [&](cairo_t* c) { roundedRect(c, m, m, w - 2 * m, h - 2 * m - 6, radius); };
    cartoonShape(cr, outer, border, lw, false);
    const double b = 30;
    // The inner height loses the same 6 units as the outer one, which keeps the coloured border 30
    // units wide on all four sides. Its corners are tighter to match: an outer radius of 50 gives
    // 30 here.
    const PathFn inner = [&](cairo_t* c) {
        roundedRect(c, m + b, m + b, w - 2 * (m + b), h - 2 * (m + b) - 6, radius * 0.6);
    };
    cairo_new_path(cr);
    inner(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, m + b, 0, h - m - b);
    const Rgb top = inside.lighter(0.4), bot = inside;
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bot.r, bot.g, bot.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // cairo_set_source took its own reference to the gradient, so this releases only the one held
    // here. Without it, one pattern would leak for each panel drawn.
    cairo_pattern_destroy(g);
    outline(cr, inner, 6);
    // Rivets round the border.
    const double rx[] = {m + b / 2, w - m - b / 2};
    // Rivet centres lie halfway across the border. The bottom pair repeats the 6 units taken off
    // the panel's height: at h = 754 it sits at y = 725, midway between 710 and 740.
    const double ry[] = {m + b / 2, h - m - b / 2 - 6};
    for (double x : rx)
        for (double y : ry) {
            const PathFn rivet = [&](cairo_t* c) {
                // Starting a new sub-path keeps cairo_arc from joining the circle to a current
                // point left by earlier drawing.
                cairo_new_sub_path(c);
                cairo_arc(c, x, y, 8, 0, 2 * kPi);
            };
            cartoonShape(cr, rivet, kYellow, 3, true, false);
        }
    // Gloss along the top border.
    cairo_new_path(cr);
    roundedRect(cr, m + 14, m + 6, w - 2 * m - 28, 10, 5);
    setColor(cr, kWhite, 0.35);
    cairo_fill(cr);
}

// A ribbon banner filling w x h with a label.
void ribbon(cairo_t* cr, double w, double h, Rgb base, const std::string& label) {
    // The outline grows with the banner, 5.5 units at a height of 110, and stays at 3 for heights
    // under 60.
    const double lw = std::max(3.0, h * 0.05);
    const double tail = w * 0.12;
    for (int side = -1; side <= 1; side += 2) {
        // side is -1 for the left tail and 1 for the right. Subtracting side * tail therefore
        // moves inward from either edge, and one set of points serves both tails.
        const double x0 = side < 0 ? lw : w - lw;
        const PathFn t = [&](cairo_t* c) {
            cairo_move_to(c, x0, h * 0.35);
            cairo_line_to(c, x0 - side * tail * 1.3, h * 0.35);
            cairo_line_to(c, x0 - side * tail * 0.9, h * 0.6);
            cairo_line_to(c, x0 - side * tail * 1.3, h * 0.88 - lw);
            cairo_line_to(c, x0, h * 0.88 - lw);
            cairo_line_to(c, x0 + side * tail * 0.05, h * 0.6);
            cairo_close_path(c);
        };
        cartoonShape(cr, t, base.darker(0.25), lw, false, false);
    }
    // The band is drawn after the tails, because it has to cover their inner ends. It starts at x
    // = tail, while the tails reach in to lw + 1.3 * tail. Both long edges bow downwards, so the
    // band keeps a similar height along its length.
    const PathFn band = [&](cairo_t* c) {
        cairo_move_to(c, tail, lw);
        cairo_curve_to(c, w * 0.35, h * 0.14, w * 0.65, h * 0.14, w - tail, lw);
        cairo_line_to(c, w - tail, h * 0.76 - lw);
        cairo_curve_to(c, w * 0.65, h * 0.9, w * 0.35, h * 0.9, tail, h * 0.76 - lw);
        cairo_close_path(c);
    };
    cartoonShape(cr, band, base, lw);
    // The label gets w - 2.6 * tail, which is 0.688 of the width: about 154 units on a 224 wide
    // ribbon whose band is about 170 wide.
    const double size = fitTextSize(cr, label, h * 0.42, w - 2.6 * tail);
    cartoonText(cr, label, w / 2, h * 0.42, size, kYellow, lw * 0.8);
}

void galleryFrame(cairo_t* cr, double w, double h) {
    panel(cr, w, h, kPurple, hex(0xfff3d6), 40);
    // One shelf per cell of a page, at the places the gallery puts its pictures.
    const double ox = w / 2, oy = h / 2;
    for (int r = 0; r < geo::kGalleryRows; ++r)
        for (int c = 0; c < geo::kGalleryColumns; ++c) {
            // The shared cell positions are measured from the frame's centre, hence the added ox
            // and oy.
            const double x = ox + geo::kGalleryFirstCell.x + c * geo::kGalleryColumnStep;
            const double y = oy + geo::kGalleryFirstCell.y + r * geo::kGalleryRowStep;
            // The extra 6 units let the shelf show 3 units beyond a cell on each side.
            const double s = geo::kGalleryCellSize + 6;
            cairo_new_path(cr);
            roundedRect(cr, x - s / 2, y - s / 2, s, s, 18);
            setColor(cr, hex(0xf3d9ff));
            // The fill keeps the path so that the stroke below can reuse it.
            cairo_fill_preserve(cr);
            setColor(cr, kPurple.lighter(0.4));
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
        }
    // Title plate on the top border.
    const PathFn plate = [&](cairo_t* c) { roundedRect(c, w * 0.3, 6, w * 0.4, 58, 24); };
    // The plate has to follow panel(), since it covers part of the top border and its gloss.
    cartoonShape(cr, plate, kPink, 5);
    cartoonText(cr, "MY PRIZES", w / 2, 34, 32, kWhite, 3.5);
    for (int i = 0; i < 3; ++i) {
        // The stars stand 60 units apart around the middle and straddle the inner panel's lower
        // edge at h - 44.
        const PathFn st = [&](cairo_t* c) { starPath(c, w / 2 + (i - 1) * 60, h - 40, 16, 7, 5); };
        cartoonShape(cr, st, kYellow, 3, false, false);
    }
}

void pageArrow(cairo_t* cr, double w, double h, bool right) {
    cairo_save(cr);
    if (!right) {
        // The arrow is defined once, pointing right. Moving by w and then flipping sends x to w -
        // x, so the tip at 0.93 w lands at 0.07 w. With the two calls swapped, the arrow would
        // fall outside the picture.
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1, 1);
    }
    const PathFn arrow = [&](cairo_t* c) {
        cairo_move_to(c, w * 0.08, h * 0.32);
        cairo_line_to(c, w * 0.5, h * 0.32);
        cairo_line_to(c, w * 0.5, h * 0.08);
        cairo_line_to(c, w * 0.93, h * 0.5);
        cairo_line_to(c, w * 0.5, h * 0.92);
        cairo_line_to(c, w * 0.5, h * 0.68);
        cairo_line_to(c, w * 0.08, h * 0.68);
        cairo_close_path(c);
    };
    cartoonShape(cr, arrow, kOrange, 18);
    cairo_restore(cr);
}

// The frame every popup shares: plain, so that it suits a pause or a lost game too.
void popupFrame(cairo_t* cr, double w, double h) {
    panel(cr, w, h, kBlue, hex(0xe6f6ff), 50);
}

// What the win popup lays over the frame: only the confetti, on a clear ground.
void popupConfetti(cairo_t* cr, double w, double h) {
    // The fixed seed repeats the same scatter on each run. Adding, removing or reordering draws
    // from rng changes the pieces that come after.
    Rng rng(3);
    const Rgb cs[] = {kPink, kYellow, kGreen, kOrange, kPurple};
    // Confetti in the corners of the inner panel, clear of the middle where eggs and buttons go.
    for (int i = 0; i < 64; ++i) {
        const double x = rng.uniform(60, w - 60), y = rng.uniform(60, h - 70);
        // At w = 750 this drops x values between 150 and 600, leaving a strip down each side. The
        // loop count is therefore a number of tries, and fewer than 64 pieces are drawn.
        if (std::fabs(x - w / 2) < w * 0.3) continue;
        const PathFn bit = [&](cairo_t* c) {
            // The save and restore undo only the transform. Path points are stored already
            // transformed, so the turned rectangle stays in the path for the fill.
            cairo_save(c);
            cairo_translate(c, x, y);
            cairo_rotate(c, rng.uniform(0, kPi));
            cairo_rectangle(c, -8, -4, 16, 8);
            cairo_restore(c);
        };
        cairo_new_path(cr);
        // Each call to bit draws a new angle from rng, so the path must be built just once per
        // piece. A helper that calls its path function several times would get a different
        // rotation each time.
        bit(cr);
        setColor(cr, cs[i % 5], 0.8);
        cairo_fill(cr);
    }
}
// A first-step hint's bubble: a bright plate that the text is written on in code.
void hintBubble(cairo_t* cr, double w, double h) {
    // A radius of half the plate's height makes the ends fully round. The plate stops 10 units
    // above the bottom edge, against 6 at the top, which leaves space for the shadow.
    const PathFn plate = [&](cairo_t* c) { roundedRect(c, 6, 6, w - 12, h - 16, (h - 16) / 2); };
    softShadow(cr, plate, 0, 6);
    cartoonShape(cr, plate, kYellow, 6);
}

// The hint's arrow, pointing down; the game turns it to point elsewhere.
void hintArrow(cairo_t* cr, double w, double h) {
    // The arrow spans 0.06 to 0.94 of the picture both ways, so it stays centred when turned about
    // the middle.
    const PathFn arrow = [&](cairo_t* c) {
        cairo_move_to(c, w * 0.32, h * 0.06);
        cairo_line_to(c, w * 0.68, h * 0.06);
        cairo_line_to(c, w * 0.68, h * 0.5);
        cairo_line_to(c, w * 0.94, h * 0.5);
        cairo_line_to(c, w * 0.5, h * 0.94);
        cairo_line_to(c, w * 0.06, h * 0.5);
        cairo_line_to(c, w * 0.32, h * 0.5);
        cairo_close_path(c);
    };
    cartoonShape(cr, arrow, kYellow, 6);
}
} // namespace

// Nothing is drawn here: each entry stores a path, a size, a scale and the function to call later
// with a width and height.
void addPopupArt(std::vector<Picture>& out) {
    out.push_back({"assets/images/background/galleryframe.png", geo::kGalleryFrameSize.width,
                   geo::kGalleryFrameSize.height, 1, galleryFrame});
    out.push_back({"assets/images/buttons/pageleft.png", 328, 316, 1,
                   [](cairo_t* cr, double w, double h) { pageArrow(cr, w, h, false); }});
    out.push_back({"assets/images/buttons/pageright.png", 328, 316, 1,
                   [](cairo_t* cr, double w, double h) { pageArrow(cr, w, h, true); }});
    out.push_back({"assets/images/buttons/galleryclose.png", geo::kGalleryCloseSize, geo::kGalleryCloseSize,
                   2, [](cairo_t* cr, double w, double h) {
                       roundButton(cr, w / 2, h / 2, std::min(w, h) / 2 - 4, kPink, crossIcon);
                   }});
    out.push_back({"assets/images/buttons/hint_bubble.png", geo::kHintBubbleSize.width,
                   geo::kHintBubbleSize.height, 2, hintBubble});
    out.push_back({"assets/images/buttons/hint_arrow.png", geo::kHintArrowSize.width,
                   geo::kHintArrowSize.height, 2, hintArrow});
    out.push_back({"assets/images/buttons/popupframe.png", 750, 754, 1, popupFrame});
    // The confetti has the frame's size so that the two line up when laid over each other; change
    // both sizes together.
    out.push_back({"assets/images/buttons/confetti.png", 750, 754, 1, popupConfetti});
    out.push_back({"assets/images/buttons/win.png", 224, 110, 1,
                   [](cairo_t* cr, double w, double h) { ribbon(cr, w, h, kGreen, "YOU WIN!"); }});
    out.push_back({"assets/images/buttons/pause.png", 434, 170, 1,
                   [](cairo_t* cr, double w, double h) { ribbon(cr, w, h, kBlue, "PAUSED"); }});
    // Drawn at twice its size, which is not a whole number of units.
    out.push_back({"assets/images/buttons/lose.png", 450.5, 123.5, 2,
                   [](cairo_t* cr, double w, double h) { ribbon(cr, w, h, kRed, "GAME OVER"); }});
    out.push_back({"assets/images/buttons/resume.png", 224, 110, 1,
                   [](cairo_t* cr, double w, double h) { pillButton(cr, w, h, kGreen, "RESUME"); }});
    out.push_back({"assets/images/buttons/restart.png", 224, 110, 1,
                   [](cairo_t* cr, double w, double h) { pillButton(cr, w, h, kOrange, "RESTART"); }});
    out.push_back({"assets/images/buttons/quit.png", 224, 110, 1,
                   [](cairo_t* cr, double w, double h) { pillButton(cr, w, h, kRed, "QUIT"); }});
}

} // namespace artgen

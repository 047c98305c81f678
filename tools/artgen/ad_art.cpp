// The publisher's cross-promotion shown by the desktop's stand-in ad networks: a banner
// strip, a full-screen interstitial and its close button.
#include "art.hpp"
#include "style.hpp"

#include "config/adPromo.hpp"

#include <algorithm>

namespace artgen {

namespace {
namespace promo = game::adPromo;

// Diagonal candy stripes over a purple-to-pink gradient.
void promoBackdrop(cairo_t* cr, double w, double h, double stripe) {
    const Rgb top = kPurple.lighter(0.15), bottom = kPink;
    linearSource(cr, 0, 0, 0, h, {{0, top}, {1, bottom}});
    cairo_paint(cr);
    // Each stripe leans right by h on its way down, so the first starts at -h: its lower edge then
    // begins at x = 0 and the bottom left corner is covered too. The step of two stripe widths
    // leaves gaps as wide as the stripes, 36 on and 36 off for the banner.
    for (double x = -h; x < w + h; x += 2 * stripe) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + stripe, 0);
        cairo_line_to(cr, x + stripe + h, h);
        cairo_line_to(cr, x + h, h);
        cairo_close_path(cr);
    }
    // The loop only gathers parallelograms into one path; this single fill paints them all.
    setColor(cr, kWhite, 0.1);
    cairo_fill(cr);
}

void egg(cairo_t* cr, double cx, double cy, double size, Rgb colour, double tilt) {
    cairo_save(cr);
    // Moving the origin before rotating makes the tilt turn about (cx, cy), so the path and the
    // band below are laid out round 0, 0.
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, tilt);
    const PathFn path = [&](cairo_t* c) { eggPath(c, 0, 0, size * 0.78, size); };
    cartoonShape(cr, path, colour, std::max(3.0, size * 0.06));
    // A zigzag foil band round the middle.
    cairo_new_path(cr);
    // Nine points run from -0.36 to +0.36 of the size, just inside the 0.78 width given to
    // eggPath. For size 80 that is x from -28.8 to 28.8, with y swinging between 4 below and 4
    // above the middle.
    for (int i = 0; i <= 8; ++i) {
        const double x = -size * 0.36 + i * size * 0.09;
        const double y = (i % 2 ? -1 : 1) * size * 0.05;
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_set_line_width(cr, std::max(2.0, size * 0.05));
    setColor(cr, kWhite, 0.85);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void star(cairo_t* cr, double cx, double cy, double r, Rgb colour) {
    const PathFn path = [&](cairo_t* c) { starPath(c, cx, cy, r, r * 0.45, 5, -90); };
    // The floor of 2 takes over for radii under about 16.7: r = 12 would otherwise give 1.44.
    cartoonShape(cr, path, colour, std::max(2.0, r * 0.12), true, false);
}

void banner(cairo_t* cr, double w, double h) {
    promoBackdrop(cr, w, h, 36);
    // The inset of 2 is half the line width, so the whole border stays inside the picture.
    cairo_rectangle(cr, 2, 2, w - 4, h - 4);
    cairo_set_line_width(cr, 4);
    setColor(cr, kInk);
    cairo_stroke(cr);
    // The eggs stand at fixed x positions while the texts use fractions of w, so a new banner
    // width shifts them against each other.
    egg(cr, 64, h / 2 + 4, 80, kYellow, -0.25);
    egg(cr, 122, h / 2 + 14, 58, kTeal, 0.3);
    cartoonText(cr, "MORE PRIZE GAMES!", w * 0.48, h * 0.42, 40, kYellow, 4);
    plainText(cr, "Claw, pinball, plinko and more", w * 0.48, h * 0.76, 20, kWhite);
    // A "play" pill on the right.
    cairo_save(cr);
    cairo_translate(cr, w - 150, h / 2 - 20);
    pillButton(cr, 130, 58, kGreen, "PLAY");
    cairo_restore(cr);
}

void interstitial(cairo_t* cr, double w, double h) {
    const double lw = 10, m = 8, radius = 48;
    const PathFn card = [&](cairo_t* c) { roundedRect(c, m, m, w - 2 * m, h - 2 * m, radius); };
    softShadow(cr, card, 0, 10, 0.35);
    // The backdrop paints everything the clip allows, so the clip gives it the card's rounded
    // corners. The shadow comes before it and the outline after the restore, since both reach past
    // the card's edge.
    cairo_save(cr);
    cairo_new_path(cr);
    card(cr);
    cairo_clip(cr);
    promoBackdrop(cr, w, h, 60);
    const double cx = w / 2, cy = h * 0.47;
    sunburst(cr, cx, cy, 20, kYellow, 0.16);
    cairo_restore(cr);
    outline(cr, card, lw);

    cartoonText(cr, "MORE", w / 2, h * 0.12, 84, kYellow, 6);
    cartoonText(cr, "PRIZE GAMES!", w / 2, h * 0.22, 72, kYellow, 6);

    egg(cr, cx - 160, cy + 30, 145, kTeal, -0.35);
    egg(cr, cx + 160, cy + 30, 145, kOrange, 0.35);
    egg(cr, cx, cy - 10, 210, kPink, 0);
    Rng rng(11);
    // Sides alternate with i as well, so the left stars (odd i) are white or blue and the right
    // ones yellow or green.
    const Rgb colours[] = {kYellow, kWhite, kGreen, kBlue};
    for (int i = 0; i < 10; ++i) {
        // Kept to the card's edges, clear of the eggs.
        const double x = i % 2 ? rng.uniform(40, 120) : rng.uniform(w - 120, w - 40);
        star(cr, x, rng.uniform(h * 0.3, h * 0.68), rng.uniform(12, 24), colours[i % 4]);
    }

    plainText(cr, "Claw machines, pinball, plinko,", w / 2, h * 0.71, 30, kWhite);
    plainText(cr, "coin roll and prize wheels", w / 2, h * 0.755, 30, kWhite);
    cairo_save(cr);
    cairo_translate(cr, w / 2 - 180, h * 0.8);
    pillButton(cr, 360, 110, kGreen, "PLAY FREE");
    cairo_restore(cr);
}

void closeButton(cairo_t* cr, double w, double h) {
    roundButton(cr, w / 2, h / 2, std::min(w, h) / 2 - 4, kRed, crossIcon);
}

} // namespace

// Nothing is drawn here: the functions are stored with their size in units. The close button's
// scale of 2 doubles its pixels each way without changing the coordinates closeButton works in.
void addAdArt(std::vector<Picture>& out) {
    out.push_back({promo::kBannerImage, promo::kBannerWidth, promo::kBannerHeight, 1, banner});
    out.push_back({promo::kInterstitialImage, promo::kCardWidth, promo::kCardHeight, 1, interstitial});
    out.push_back({promo::kCloseImage, promo::kCloseSize, promo::kCloseSize, 2, closeButton});
}

} // namespace artgen

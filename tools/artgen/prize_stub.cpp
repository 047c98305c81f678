// Stand-in prize pictures: a numbered gift box, and its grey silhouette as the blank.
#include "prize_stub.hpp"

#include "style.hpp"

#include <string>

namespace artgen {

// Draws a gift box whose measures are fractions of the requested size, so it scales freely.
// drawPrize and drawPrizeBlank both go through giftBox, which keeps the box in the same place for
// both. Its blank flag swaps the colours for greys and the number for a question mark.
int prizePixelSize() {
    return 256;
}

namespace {
void giftBox(cairo_t* cr, int number, double s, bool blank) {
    const Rgb palette[] = {kRed, kOrange, kYellow, kGreen, kTeal, kBlue, kPurple, kPink};
    const Rgb base = blank ? hex(0xc9cfda) : palette[number % 8];
    // Three steps on in a ring of eight can't land on the base colour, so the ribbon stands out:
    // number 10 gives kYellow with a kBlue ribbon. number must not be negative.
    const Rgb ribbon = blank ? hex(0xb3bac7) : palette[(number + 3) % 8];
    const double lw = s * 0.035;
    const PathFn box = [&](cairo_t* c) { roundedRect(c, s * 0.16, s * 0.38, s * 0.68, s * 0.5, s * 0.05); };
    const PathFn lid = [&](cairo_t* c) { roundedRect(c, s * 0.1, s * 0.26, s * 0.8, s * 0.16, s * 0.04); };
    cartoonShape(cr, box, base, lw, !blank);
    cairo_new_path(cr);
    cairo_rectangle(cr, s * 0.44, s * 0.38, s * 0.12, s * 0.5);
    setColor(cr, ribbon);
    cairo_fill(cr);
    // The lid comes after the ribbon so that it covers the ribbon's upper end.
    cartoonShape(cr, lid, base.lighter(0.1), lw, !blank);
    const PathFn bowL = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, s * 0.5, s * 0.26);
        cairo_curve_to(c, s * 0.3, s * 0.05, s * 0.18, s * 0.22, s * 0.5, s * 0.26);
        cairo_new_sub_path(c);
        cairo_move_to(c, s * 0.5, s * 0.26);
        cairo_curve_to(c, s * 0.7, s * 0.05, s * 0.82, s * 0.22, s * 0.5, s * 0.26);
    };
    cartoonShape(cr, bowL, ribbon, lw, false, false);
    if (!blank) {
        cartoonText(cr, std::to_string(number), s * 0.5, s * 0.64, s * 0.24, kWhite, lw * 0.6);
    } else {
        plainText(cr, "?", s * 0.5, s * 0.64, s * 0.28, hex(0x9aa2b1));
    }
}
} // namespace

void drawPrize(cairo_t* cr, int number, double size) {
    giftBox(cr, number, size, false);
}
void drawPrizeBlank(cairo_t* cr, int number, double size) {
    giftBox(cr, number, size, true);
}

} // namespace artgen

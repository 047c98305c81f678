// Plinko: the peg board, the coin and the strip of chasing bulbs along the top.
//
// Everything the coin bumps into is drawn from config/plinkoGeometry.hpp, the same numbers the
// scene builds its bodies from: pegs, slot dividers, the two pillars, the ground shelf and the
// six slot pockets with their scoring panels. The slot values are written by the game over the
// panels, so the board carries no numbers of its own.
#include "art.hpp"
#include "style.hpp"

#include "config/plinkoGeometry.hpp"

#include <cmath>
#include <string>

namespace artgen {

namespace {
namespace geo = game::plinkoGeometry;

const Rgb kBoardTop = hex(0x74d7ff);
const Rgb kBoardBottom = hex(0x3a7ee8);
const Rgb kCabinet = hex(0x3b2470);
const Rgb kPillar = hex(0xff5fa2);
const Rgb kGold = hex(0xffc93c);

// Pocket colour by slot value: the rarer the prize, the warmer the colour.
Rgb pocketColour(int points) {
    if (points >= 20) return kYellow;
    if (points >= 10) return kRed;
    if (points >= 5) return kGreen;
    if (points >= 3) return kOrange;
    if (points >= 1) return kTeal;
    return kGrey;
}

void verticalGradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom) {
    linearSource(cr, 0, y0, 0, y1, {{0, top}, {1, bottom}});
    cairo_fill(cr);
}

// The blue face between the pillars, from the top edge down to the ground shelf, with a soft
// diamond pattern and a few sparkles.
void boardFace(cairo_t* cr) {
    const double x0 = geo::kPlayLeft, x1 = geo::kPlayRight, y1 = geo::kGroundTop;
    cairo_new_path(cr);
    cairo_rectangle(cr, x0, 0, x1 - x0, y1);
    verticalGradient(cr, 0, y1, kBoardTop, kBoardBottom);
    cairo_save(cr);
    cairo_rectangle(cr, x0, 0, x1 - x0, y1);
    cairo_clip(cr);
    for (int row = 0; row * 41 < y1; ++row)
        for (double x = x0 + (row % 2 ? 0 : 42.5); x < x1 + 43; x += 85) {
            const double y = 137 + 41 * (row - 3);
            cairo_move_to(cr, x, y - 14);
            cairo_line_to(cr, x + 10, y);
            cairo_line_to(cr, x, y + 14);
            cairo_line_to(cr, x - 10, y);
            cairo_close_path(cr);
        }
    setColor(cr, kWhite, 0.08);
    cairo_fill(cr);
    Rng rng(62);
    for (int i = 0; i < 22; ++i) {
        const double x = rng.uniform(x0 + 10, x1 - 10), y = rng.uniform(130, geo::kDividerTop - 20);
        starPath(cr, x, y, rng.uniform(4, 8), 2, 4, rng.uniform(0, 45));
        setColor(cr, kWhite, rng.uniform(0.25, 0.55));
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// The marquee plate behind the bulbs and the rail the coin waits on.
void header(cairo_t* cr) {
    const double x0 = geo::kPlayLeft, x1 = geo::kPlayRight;
    const PathFn plate = [&](cairo_t* c) { roundedRect(c, x0 - 6, -20, x1 - x0 + 12, 66, 18); };
    cartoonShape(cr, plate, kPurple, 5, true, true);
    // The rail: a groove the width of the drag range, with a stop at each end.
    const double y = geo::kCoinHome.y, r = geo::kCoinRadius;
    const double left = geo::kDragMinX - r - 4, right = geo::kDragMaxX + r + 4;
    const PathFn groove = [&](cairo_t* c) { roundedRect(c, left, y - 15, right - left, 30, 15); };
    cartoonShape(cr, groove, hex(0x1f5bb8), 4, false, false);
    cairo_new_path(cr);
    roundedRect(cr, left + 8, y - 9, right - left - 16, 6, 3);
    setColor(cr, kWhite, 0.25);
    cairo_fill(cr);
    // Arrows either side of the coin's home say that it slides.
    for (int side = -1; side <= 1; side += 2) {
        const double ax = geo::kCoinHome.x + side * 70;
        const PathFn arrow = [&](cairo_t* c) {
            cairo_move_to(c, ax + side * 14, y);
            cairo_line_to(c, ax - side * 4, y - 11);
            cairo_line_to(c, ax - side * 4, y + 11);
            cairo_close_path(c);
        };
        fillGradient(cr, arrow, kYellow, 0.3, 0.1);
        outline(cr, arrow, 2.5);
    }
    // A dashed guide under the rail shows where the coin falls from.
    cairo_new_path(cr);
    cairo_move_to(cr, left + 10, y + 24);
    cairo_line_to(cr, right - 10, y + 24);
    dashedStroke(cr, 6, 10, 3, kWhite, 0.45);
}

void pegs(cairo_t* cr) {
    for (const geo::Point& p : geo::pegCentres()) {
        circlePath(cr, p.x + 1.5, p.y + 2.5, geo::kPegRadius + 1);
        setColor(cr, kInk, 0.3);
        cairo_fill(cr);
    }
    for (const geo::Point& p : geo::pegCentres()) {
        const PathFn peg = [&](cairo_t* c) { circlePath(c, p.x, p.y, geo::kPegRadius); };
        cairo_new_path(cr);
        peg(cr);
        fillGradient(cr, peg, kGold, 0.55, 0.2);
        outline(cr, peg, 2);
        circlePath(cr, p.x - 1.5, p.y - 1.5, 1.6);
        setColor(cr, kWhite, 0.9);
        cairo_fill(cr);
    }
}

// Slot pockets between the dividers, each with the lighter scoring panel the game writes its
// value on.
void pockets(cairo_t* cr) {
    const double top = geo::kDividerTop, bottom = geo::kGroundTop;
    for (std::size_t i = 0; i < geo::kSlots.size(); ++i) {
        const double l = geo::kDividerXs[i] + geo::kDividerSize.width / 2;
        const double r = geo::kDividerXs[i + 1] - geo::kDividerSize.width / 2;
        const Rgb c = pocketColour(geo::kSlots[i].points);
        cairo_new_path(cr);
        cairo_rectangle(cr, l, top - 30, r - l, bottom - top + 30);
        const Rgb d = c.darker(0.25);
        linearSource(cr, 0, top - 30, 0, bottom, {{0, c, 0}, {0.35, c, 0.85}, {1, d, 1}});
        cairo_fill(cr);
        const geo::Size a = geo::kSlotAreaSize;
        const PathFn panel = [&](cairo_t* cc) {
            roundedRect(cc, geo::kSlots[i].x - a.width / 2, geo::kSlotY - a.height / 2, a.width, a.height,
                        14);
        };
        cairo_new_path(cr);
        panel(cr);
        fillGradient(cr, panel, c.lighter(0.3), 0.3, 0.05);
        gloss(cr, panel, 0.35);
        outline(cr, panel, 3, c.darker(0.45));
    }
}

void dividers(cairo_t* cr) {
    const geo::Size s = geo::kDividerSize;
    for (double x : geo::kDividerXs) {
        const PathFn post = [&](cairo_t* c) {
            roundedRect(c, x - s.width / 2, geo::kDividerTop, s.width, s.height, 2);
        };
        softShadow(cr, post, 2, 3, 0.3);
        cairo_new_path(cr);
        post(cr);
        fillGradient(cr, post, kWhite, 0, 0.3);
        outline(cr, post, 2.5);
    }
}

// The shelf the coins land on, across the whole width.
void ground(cairo_t* cr) {
    const double y = geo::kGroundTop, h = geo::kGroundSize.height;
    const PathFn shelf = [&](cairo_t* c) { cairo_rectangle(c, -4, y, geo::kDesignWidth + 8, h); };
    cartoonShape(cr, shelf, kBrown, 4, false, false);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, y + 3, geo::kDesignWidth, 6);
    setColor(cr, kWhite, 0.3);
    cairo_fill(cr);
}

// The two pillars the coin bounces off, with gold studs down their middles.
void pillars(cairo_t* cr) {
    for (double cx : geo::kWallXs) {
        const double w = geo::kWallSize.width, x = cx - w / 2;
        const PathFn pillar = [&](cairo_t* c) { roundedRect(c, x, -20, w, geo::kDesignHeight + 40, 16); };
        cairo_new_path(cr);
        pillar(cr);
        const Rgb a = kPillar.darker(0.2), b = kPillar.lighter(0.25);
        linearSource(cr, x, 0, x + w, 0, {{0, a}, {0.45, b}, {1, a}});
        cairo_fill(cr);
        // Candy stripes.
        cairo_save(cr);
        cairo_new_path(cr);
        pillar(cr);
        cairo_clip(cr);
        for (double y = -60; y < geo::kDesignHeight + 60; y += 56) {
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + w, y - 40);
            cairo_line_to(cr, x + w, y - 20);
            cairo_line_to(cr, x, y + 20);
            cairo_close_path(cr);
        }
        setColor(cr, kWhite, 0.22);
        cairo_fill(cr);
        cairo_restore(cr);
        outline(cr, pillar, 5);
        for (double y = 150; y < geo::kGroundTop - 40; y += 164) {
            const PathFn stud = [&](cairo_t* c) { starPath(c, cx, y, 16, 7, 5); };
            cartoonShape(cr, stud, kYellow, 3, true, true);
        }
    }
}

// The cabinet below the shelf: the score window and two short hints.
void footer(cairo_t* cr) {
    const double y = geo::kGroundTop + geo::kGroundSize.height;
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, y, geo::kDesignWidth, geo::kDesignHeight - y);
    verticalGradient(cr, y, geo::kDesignHeight, kCabinet, kCabinet.darker(0.35));
    const geo::Point s = geo::kScoreCentre;
    const PathFn window = [&](cairo_t* c) { roundedRect(c, s.x - 64, s.y - 36, 128, 74, 14); };
    cartoonShape(cr, window, hex(0x1b1430), 5, false, true);
    cairo_new_path(cr);
    roundedRect(cr, s.x - 54, s.y - 30, 108, 14, 7);
    setColor(cr, kWhite, 0.1);
    cairo_fill(cr);
    cartoonText(cr, "SCORE", 230, s.y + 6, 30, kYellow, 3);
    cartoonText(cr, "10 WINS!", 556, s.y + 6, 30, kGreen, 3);
}

void board(cairo_t* cr, double w, double h) {
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    verticalGradient(cr, 0, h, kCabinet.lighter(0.1), kCabinet.darker(0.3));
    boardFace(cr);
    header(cr);
    pockets(cr);
    pegs(cr);
    dividers(cr);
    ground(cr);
    pillars(cr);
    footer(cr);
}

// A gold coin with a raised rim and a star; the circle fills the coin's body exactly.
void coin(cairo_t* cr, double w, double h) {
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 1.5;
    const PathFn face = [&](cairo_t* c) { circlePath(c, cx, cy, r); };
    cairo_new_path(cr);
    face(cr);
    fillGradient(cr, face, kGold, 0.45, 0.3);
    cairo_new_path(cr);
    circlePath(cr, cx, cy, r * 0.72);
    setColor(cr, kOrange.darker(0.15), 0.9);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    const PathFn star = [&](cairo_t* c) { starPath(c, cx, cy + 0.5, r * 0.5, r * 0.22, 5); };
    cairo_new_path(cr);
    star(cr);
    fillGradient(cr, star, kYellow.lighter(0.3), 0.4, 0.1);
    outline(cr, star, 1.8, kOrange.darker(0.35));
    gloss(cr, face, 0.55);
    outline(cr, face, 3);
}

// One frame of the bulb strip: every bulb is drawn, and every third one, starting at `phase`,
// is lit, so that the frames played in turn make the light run along the strip.
void lights(cairo_t* cr, double w, double h, int phase) {
    const double step = w / geo::kLightsBulbs, r = std::min(step, h) * 0.3;
    const Rgb colours[] = {kYellow, kPink, kTeal};
    cairo_new_path(cr);
    roundedRect(cr, 2, h / 2 - 5, w - 4, 10, 5);
    setColor(cr, kInk, 0.55);
    cairo_fill(cr);
    for (int i = 0; i < geo::kLightsBulbs; ++i) {
        const double x = step * (i + 0.5), y = h / 2;
        const bool lit = i % geo::kLightsFrames == phase;
        const Rgb c = colours[(i / geo::kLightsFrames) % 3];
        if (lit) glow(cr, x, y, r * 0.5, r * 2.1, c, 0.7);
        const PathFn bulb = [&](cairo_t* cc) { circlePath(cc, x, y, r); };
        cairo_new_path(cr);
        bulb(cr);
        fillGradient(cr, bulb, lit ? c.lighter(0.35) : c.darker(0.55), 0.4, 0.15);
        if (lit) gloss(cr, bulb, 0.7);
        outline(cr, bulb, 2);
    }
}

} // namespace

void addPlinkoArt(std::vector<Picture>& out) {
    const std::string dir = "assets/images/plinko/";
    out.push_back({dir + "board.png", geo::kDesignWidth, geo::kDesignHeight, 1, board});
    out.push_back({dir + "coin.png", geo::kCoinSize, geo::kCoinSize, 2, coin});
    for (int f = 0; f < geo::kLightsFrames; ++f)
        out.push_back({dir + "lights" + std::to_string(f + 1) + ".png", geo::kLightsSize.width,
                       geo::kLightsSize.height, 1,
                       [f](cairo_t* cr, double w, double h) { lights(cr, w, h, f); }});
}

} // namespace artgen

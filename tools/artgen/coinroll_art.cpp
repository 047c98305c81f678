// Coin roll: the field, its rails, posts and scoring holes, the blocker, the chute, the buttons
// and the spinning coin's frames.
#include "art.hpp"
#include "style.hpp"

#include "config/coinrollGeometry.hpp"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace artgen {

namespace {
namespace geo = game::coinrollGeometry;

// Felt, wood, gold and steel are the base tones of this picture set. The darker and lighter shades
// below are derived from them, so a change here carries through to every gradient built on that
// tone.
const Rgb kFelt = hex(0x2e8f6e);
const Rgb kWood = hex(0xc9803a);
const Rgb kGold = hex(0xf5c542);
const Rgb kSteel = hex(0xc3cedd);
// Ends in a slash because file names are appended to it directly.
const std::string kDir = "assets/images/coinroll/";

// A point at `deg` degrees off straight up and `dist` from the chute.
void fromChute(double deg, double dist, double& x, double& y) {
    // Picture y grows downwards, so going up the field means subtracting the cosine. Positive
    // angles lean right: 30 degrees at distance 222 lands 111 px right of the chute and about 192
    // px above it.
    x = geo::kCoinStart.x + dist * std::sin(rad(deg));
    y = geo::kCoinStart.y - dist * std::cos(rad(deg));
}

// The colour of a hole's rim by what it scores: the rarer, the warmer.
Rgb holeColour(int score) {
    // Thresholds run from high to low and the first match wins, so a score of 7 is purple and
    // anything under 3 is green. Both the glow in field() and the rim in hole() ask here, which
    // keeps the two in the same colour family.
    if (score >= 10) return kRed;
    if (score >= 5) return kPurple;
    if (score >= 4) return kBlue;
    if (score >= 3) return kTeal;
    return kGreen;
}

// A dark display window with a small label above it.
void counterWindow(cairo_t* cr, double cx, double cy, double w, double h, const std::string& label) {
    // The window is centred on (cx, cy), while the label hangs 14 px above its top edge and so
    // needs free room there. An empty label draws no text.
    const PathFn box = [&](cairo_t* c) { roundedRect(c, cx - w / 2, cy - h / 2, w, h, 14); };
    cartoonShape(cr, box, hex(0x1b1430), 5, false, true);
    cairo_new_path(cr);
    // A faint reflection over the top 28 percent of the glass, inset 8 px at each side: for the
    // 190 x 70 score window it is 174 px wide and 19.6 px high.
    roundedRect(cr, cx - w / 2 + 8, cy - h / 2 + 6, w - 16, h * 0.28, 8);
    setColor(cr, kWhite, 0.1);
    cairo_fill(cr);
    if (!label.empty()) cartoonText(cr, label, cx, cy - h / 2 - 14, 22, kYellow, 3);
}

// Everything is painted back to front on one surface: the header band and the launcher deck come
// after the rings, glows and marks, and cover whatever reaches under them. Positions come from the
// shared geometry header, but the band height, ring radii and deck top are numbers written here
// and have to be kept in step by hand.
void field(cairo_t* cr, double w, double h) {
    // Felt, lit from the top where the holes are.
    const Rgb lit = kFelt.lighter(0.25), dim = kFelt.darker(0.35);
    radialSource(cr, w / 2, 200, 40, w / 2, 400, 900, {{0, lit}, {1, dim}});
    cairo_paint(cr);

    // Rings round the chute at the distances of the rows of holes.
    cairo_set_line_width(cr, 3);
    const double dash[] = {14, 12};
    cairo_set_dash(cr, dash, 2, 0);
    // Cairo measures angles from the positive x axis with y pointing down, so -90 is straight up
    // and each ring spans 34 degrees to either side of it. The radii are not computed from kHoles;
    // moving a row of holes means changing its ring here too.
    for (double r : {560.0, 700.0, 880.0}) {
        cairo_new_path(cr);
        cairo_arc(cr, geo::kCoinStart.x, geo::kCoinStart.y, r, rad(-90 - 34), rad(-90 + 34));
        setColor(cr, kWhite, 0.12);
        cairo_stroke(cr);
    }
    // The dash pattern belongs to the context, not to one stroke. Without this reset the aiming
    // marks and the other lines stroked later would come out dashed.
    cairo_set_dash(cr, nullptr, 0, 0);

    // A soft glow under every hole, warmer for the better ones.
    for (const auto& hole : geo::kHoles) {
        const Rgb c = holeColour(hole.score).lighter(0.3);
        glow(cr, hole.x, hole.y, 20, 56, c, 0.55);
    }

    // The blocker's slot across the field.
    const double slotHalf = geo::kBlockerSize.width / 2 + 10;
    // The slot runs from the blocker's start to its patrol limit, plus half a blocker and 10 px at
    // both ends, so the blocker stays over it at either limit. A blocker 100 px wide would give an
    // overhang of 60 px. The sum relies on kBlockerPatrolX lying to the right of the start.
    const double sx0 = geo::kBlockerStart.x - slotHalf, sx1 = geo::kBlockerPatrolX + slotHalf;
    const PathFn slot = [&](cairo_t* c) { roundedRect(c, sx0, geo::kBlockerStart.y - 9, sx1 - sx0, 18, 9); };
    cairo_new_path(cr);
    slot(cr);
    setColor(cr, hex(0x1b1430), 0.55);
    cairo_fill(cr);
    outline(cr, slot, 3, kInk.lighter(0.2));

    // Aiming marks round the chute's tip: every 5 degrees, longer every 10.
    for (int deg = -30; deg <= 30; deg += 5) {
        // The remainder test also works for the negative angles: -20 % 10 is 0, -25 % 10 is -5.
        // Long marks run from 222 to 250 px from the chute, short ones from 222 to 238.
        const bool major = deg % 10 == 0;
        double x0, y0, x1, y1;
        fromChute(deg, 222, x0, y0);
        fromChute(deg, major ? 250 : 238, x1, y1);
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        setColor(cr, major ? kYellow : kWhite, major ? 0.9 : 0.6);
        cairo_set_line_width(cr, major ? 5 : 3);
        cairo_stroke(cr);
    }

    // Header band with the score window and, to its right, the goal.
    cairo_rectangle(cr, 0, 0, w, 84);
    linearSource(cr, 0, 0, 0, 84, {{0, {0.36, 0.22, 0.62}}, {1, {0.22, 0.12, 0.42}}});
    cairo_fill(cr);
    for (int i = 0; i < 14; ++i) {
        const double x = 130 + i * 39.0;
        // Only dots at least 110 px to the left of the score's centre survive. The window reaches
        // 95 px from that centre and a dot has a radius of 5, so at least 10 px stay clear between
        // them; the right side is left to the goal text.
        if (std::abs(x - geo::kScorePos.x) < 110 || x > geo::kScorePos.x) continue;
        cairo_new_path(cr);
        cairo_arc(cr, x, 44, 5, 0, 2 * kPi);
        setColor(cr, i % 2 ? kYellow : kPink);
        cairo_fill(cr);
    }
    counterWindow(cr, geo::kScorePos.x, geo::kScorePos.y - 5, 190, 70, "");
    // The goal is baked into the picture as fixed text, so a different goal needs a change here
    // and a newly drawn field.
    cartoonText(cr, "GOAL 50", 578, 44, 28, kGreen, 3);

    // Launcher deck at the bottom, with the coins-left window.
    const double deckTop = 900;
    const PathFn deck = [&](cairo_t* c) {
        cairo_move_to(c, 0, deckTop + 40);
        // A Bezier curve does not touch its control points: with ends at y 940 and controls at 890
        // the deck's crown lies at 902.5, close to deckTop.
        cairo_curve_to(c, w * 0.3, deckTop - 10, w * 0.7, deckTop - 10, w, deckTop + 40);
        cairo_line_to(c, w, h);
        cairo_line_to(c, 0, h);
        cairo_close_path(c);
    };
    cartoonShape(cr, deck, hex(0x5b3fa8), 6, false, true);
    counterWindow(cr, geo::kCoinsLeftPos.x, geo::kCoinsLeftPos.y + 4, 110, 78, "COINS");
    // The turntable the chute stands on.
    const PathFn table = [&](cairo_t* c) { circlePath(c, geo::kCoinStart.x, geo::kCoinStart.y, 78); };
    cartoonShape(cr, table, hex(0x3b2a70), 5, false, false);
}

// The body is inset 3 px to leave room for the ink line inside the picture. Stripes are clipped to
// the body and the bolts go on last.
void sideRail(cairo_t* cr, double w, double h) {
    const PathFn body = [&](cairo_t* c) { roundedRect(c, 3, 3, w - 6, h - 6, 12); };
    cartoonShape(cr, body, kWood, 4, false, false);
    cairo_save(cr);
    cairo_new_path(cr);
    body(cr);
    cairo_clip(cr);
    // Each stripe is 16 px high and drops 24 px across the rail. Starting at y 0 loses nothing: a
    // stripe one period earlier would end at -8, above the picture. All of them gather in one
    // path, which is filled once.
    for (double y = 0; y < h; y += 48) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, w, y + 24);
        cairo_line_to(cr, w, y + 40);
        cairo_line_to(cr, 0, y + 16);
        cairo_close_path(cr);
    }
    setColor(cr, kRed, 0.55);
    cairo_fill(cr);
    cairo_restore(cr);
    // Drawn again after the clip is lifted, because the stripes cover the inner part of the first
    // line.
    outline(cr, body, 4);
    // The 96 px spacing is two stripe periods, so each bolt meets the stripes at the same spot.
    for (double y = 30; y < h - 10; y += 96) {
        cairo_new_path(cr);
        cairo_arc(cr, w / 2, y, 6, 0, 2 * kPi);
        setColor(cr, kGold);
        cairo_fill_preserve(cr);
        setColor(cr, kInk);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
}

void topRail(cairo_t* cr, double w, double h) {
    // The radius equals half the inset height, which makes both ends full half circles: a rail 24
    // px high has a 20 px body and a radius of 10.
    const PathFn body = [&](cairo_t* c) { roundedRect(c, 2, 2, w - 4, h - 4, h / 2 - 2); };
    cartoonShape(cr, body, kWood, 4, true, false);
    for (double x = 40; x < w - 20; x += 64) {
        cairo_new_path(cr);
        cairo_arc(cr, x, h / 2, 5, 0, 2 * kPi);
        setColor(cr, kGold);
        cairo_fill_preserve(cr);
        setColor(cr, kInk);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
}

void post(cairo_t* cr, double w, double h) {
    // A radius of half the inset width rounds the ends into half circles. Only the straight part
    // depends on h, so the long and the short post share this function.
    const PathFn body = [&](cairo_t* c) { roundedRect(c, 1, 1, w - 2, h - 2, (w - 2) / 2); };
    cairo_new_path(cr);
    body(cr);
    const Rgb a = kSteel.darker(0.35), b = kSteel.lighter(0.6);
    // The gradient runs across the post, with its bright stop left of the middle, so the flat
    // shape reads as a round metal bar.
    linearSource(cr, 0, 0, w, 0, {{0, a}, {0.4, b}, {1, a}});
    cairo_fill(cr);
    outline(cr, body, 2);
}

// A cup sunk in the felt: coloured rim, dark inside, the score on it.
void hole(cairo_t* cr, double w, double h, int score) {
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 2;
    const PathFn rim = [&](cairo_t* c) { circlePath(c, cx, cy, r); };
    cartoonShape(cr, rim, holeColour(score), 3, true, false);
    cairo_new_path(cr);
    // The dark disc is 7 px smaller than the rim's circle, and the coloured ring left around it is
    // what shows of the rim. In a 60 px picture the radii are 28 and 21.
    cairo_arc(cr, cx, cy, r - 7, 0, 2 * kPi);
    radialSource(cr, cx, cy + 4, 2, cx, cy, r - 7, {{0, {0.16, 0.1, 0.24}}, {1, {0.04, 0.02, 0.08}}});
    cairo_fill(cr);
    const std::string label = std::to_string(score);
    // Labels of two digits get a smaller size so that they fit the cup. Yellow text starts at the
    // same score as the red rim in holeColour().
    cartoonText(cr, label, cx, cy + 1, label.size() > 1 ? 24 : 28, score >= 10 ? kYellow : kWhite, 3);
}

// A striped barrier on little wheels, with eyes that watch the coin.
void blocker(cairo_t* cr, double w, double h) {
    // Wheels go first so that the body covers their upper halves: their centres lie at h - 7,
    // exactly where the body ends, and the lower 6 px stick out.
    for (double x : {18.0, w - 18}) {
        cairo_new_path(cr);
        cairo_arc(cr, x, h - 7, 6, 0, 2 * kPi);
        setColor(cr, kInk);
        cairo_fill(cr);
    }
    const PathFn body = [&](cairo_t* c) { roundedRect(c, 3, 3, w - 6, h - 10, (h - 10) / 2); };
    cartoonShape(cr, body, kRed, 3, true, false);
    cairo_save(cr);
    cairo_new_path(cr);
    body(cr);
    cairo_clip(cr);
    // Stripes are 12 px wide and lean 18 px to the right on their way up. The start at -10 is far
    // enough left, since a stripe 26 px earlier would lie wholly outside the picture.
    for (double x = -10; x < w; x += 26) {
        cairo_move_to(cr, x, h);
        cairo_line_to(cr, x + 12, h);
        cairo_line_to(cr, x + 30, 0);
        cairo_line_to(cr, x + 18, 0);
        cairo_close_path(cr);
    }
    setColor(cr, kWhite, 0.85);
    cairo_fill(cr);
    cairo_restore(cr);
    outline(cr, body, 3);
    for (int side = -1; side <= 1; side += 2) {
        const double ex = w / 2 + side * 11, ey = h / 2 - 3;
        cairo_new_path(cr);
        cairo_arc(cr, ex, ey, 8, 0, 2 * kPi);
        setColor(cr, kWhite);
        cairo_fill_preserve(cr);
        setColor(cr, kInk);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_new_path(cr);
        // Pupils sit 2 px below the centre of the eyes, which makes them look down the field
        // towards the chute.
        cairo_arc(cr, ex, ey + 2, 3.5, 0, 2 * kPi);
        setColor(cr, kInk);
        cairo_fill(cr);
    }
}

// The launcher trough. Its turning point, where the coin stands, is kChuteAnchor of the picture.
void chute(cairo_t* cr, double w, double h) {
    // kChuteAnchor.y is a fraction of the picture's height, so the round base moves along when the
    // anchor changes. Horizontally the pivot is taken to be the middle of the picture.
    const double pivotY = h * geo::kChuteAnchor.y, cx = w / 2;
    const PathFn base = [&](cairo_t* c) { circlePath(c, cx, pivotY, w / 2 - 4); };
    cartoonShape(cr, base, kGold, 4, true, false);
    const double tw = 64;
    const PathFn trough = [&](cairo_t* c) { roundedRect(c, cx - tw / 2, 4, tw, pivotY + 30, tw / 2); };
    cartoonShape(cr, trough, kSteel, 4, true, false);
    cairo_new_path(cr);
    // The groove is 40 px wide in a 64 px trough, which leaves 12 px of steel on each side.
    roundedRect(cr, cx - 20, 14, 40, pivotY + 8, 20);
    setColor(cr, hex(0x3b2a70));
    cairo_fill(cr);
    // Chevrons along the groove show which way the coin goes.
    for (double y = 40; y < pivotY - 50; y += 34) {
        cairo_move_to(cr, cx - 12, y + 10);
        cairo_line_to(cr, cx, y);
        cairo_line_to(cr, cx + 12, y + 10);
    }
    setColor(cr, kYellow, 0.9);
    cairo_set_line_width(cr, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void rollButton(cairo_t* cr, double w, double h) {
    // The face is laid out around the origin in multiples of r, so it scales with the button. At r
    // = 50 the arrow spans y -31 to -14 and the word is 25 px in size.
    roundButton(cr, w / 2, h / 2, std::min(w, h) / 2 - 4, kOrange, [](cairo_t* c, double r) {
        // An arrow up over the word.
        cairo_move_to(c, 0, -r * 0.62);
        cairo_line_to(c, r * 0.3, -r * 0.28);
        cairo_line_to(c, -r * 0.3, -r * 0.28);
        cairo_close_path(c);
        setColor(c, kWhite);
        cairo_fill_preserve(c);
        setColor(c, kInk);
        cairo_set_line_width(c, 4);
        cairo_stroke(c);
        cartoonText(c, "ROLL", 0, r * 0.2, r * 0.5, kWhite, 5);
    });
}

void mapButton(cairo_t* cr, double w, double h) {
    roundButton(cr, w / 2, h / 2, std::min(w, h) / 2 - 2, kBlue, [](cairo_t* c, double r) {
        // A house: the way back to the menu.
        const PathFn house = [&](cairo_t* cc) {
            cairo_move_to(cc, 0, -r * 0.62);
            cairo_line_to(cc, r * 0.6, -r * 0.05);
            cairo_line_to(cc, r * 0.42, -r * 0.05);
            cairo_line_to(cc, r * 0.42, r * 0.55);
            cairo_line_to(cc, -r * 0.42, r * 0.55);
            cairo_line_to(cc, -r * 0.42, -r * 0.05);
            cairo_line_to(cc, -r * 0.6, -r * 0.05);
            cairo_close_path(cc);
        };
        fillGradient(c, house, kWhite, 0, 0.1);
        outline(c, house, r * 0.1);
        cairo_new_path(c);
        // The door is 0.4 r high and starts at 0.15 r, so it ends at 0.55 r, level with the foot
        // of the walls.
        roundedRect(c, -r * 0.13, r * 0.15, r * 0.26, r * 0.4, r * 0.05);
        setColor(c, kBlue.darker(0.2));
        cairo_fill(c);
    });
}

void pauseButton(cairo_t* cr, double w, double h) {
    roundButton(cr, w / 2, h / 2, std::min(w, h) / 2 - 2, kPink, [](cairo_t* c, double r) {
        for (int side = -1; side <= 1; side += 2) {
            const PathFn bar = [&](cairo_t* cc) {
                // A bar's centre is 0.3 r off the middle, and subtracting half its width gives the
                // left edge. At r = 50 the bars cover -22 to -8 and 8 to 22.
                roundedRect(cc, side * r * 0.3 - r * 0.14, -r * 0.5, r * 0.28, r * 1.0, r * 0.08);
            };
            fillGradient(c, bar, kWhite, 0, 0.1);
            outline(c, bar, r * 0.1);
        }
    });
}

// Frame i of the spin: the coin stands on its rim and turns about its long axis, so its face
// narrows to the rim and widens again over the cycle.
void coinFrame(cairo_t* cr, double w, double h, int i) {
    // The frames cover half a turn and stop one step before its end, because that frame would look
    // like frame 0; played in a loop they join without a repeat. With 8 frames, frame 4 is the
    // coin seen edge-on.
    const double turn = kPi * i / geo::kCoinFrames;
    // At 90 degrees the cosine is 0, and scaling by 0 would put the cairo context into an error
    // state. The floor of 5 px prevents that and keeps a sliver of the face in view.
    const double faceHalf = std::max(5.0, (w / 2 - 2) * std::abs(std::cos(turn)));
    const double cx = w / 2, cy = h / 2, ry = h / 2 - 2;
    // The rim shows on the side the face turns away from.
    const double rimShift = (w / 2 - 2 - faceHalf) * (std::sin(turn) >= 0 ? 1 : -1) * 0.6;
    const PathFn rim = [&](cairo_t* c) {
        // The scale turns a unit circle into an ellipse. The path survives the restore while the
        // scale does not, so a line stroked along it later keeps an even width.
        cairo_save(c);
        cairo_translate(c, cx + rimShift, cy);
        cairo_scale(c, std::max(faceHalf, 6.0), ry);
        circlePath(c, 0, 0, 1);
        cairo_restore(c);
    };
    cartoonShape(cr, rim, kGold.darker(0.25), 2, false, false);
    const PathFn face = [&](cairo_t* c) {
        cairo_save(c);
        cairo_translate(c, cx, cy);
        cairo_scale(c, faceHalf, ry);
        circlePath(c, 0, 0, 1);
        cairo_restore(c);
    };
    cartoonShape(cr, face, kGold, 2, true, false);
    // A narrower face would squash the star into a smudge, so the frames near edge-on go without
    // it.
    if (faceHalf > 9) {
        // The star on the face, squashed with it.
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, faceHalf / (w / 2), 1);
        starPath(cr, 0, 0, 13, 6, 5);
        cairo_restore(cr);
        setColor(cr, kOrange);
        cairo_fill(cr);
    }
    // A glint that runs across as it turns.
    cairo_new_path(cr);
    // Doubling the angle takes the glint from left to right by the edge-on frame and back again by
    // the end of the half turn, so it too closes the loop.
    cairo_arc(cr, cx - faceHalf * 0.45 * std::cos(turn * 2), cy - ry * 0.55, 3, 0, 2 * kPi);
    setColor(cr, kWhite, 0.9);
    cairo_fill(cr);
}

} // namespace

void addCoinrollArt(std::vector<Picture>& out) {
    out.push_back({kDir + "field.png", geo::kField.width, geo::kField.height, 1, field});
    out.push_back({kDir + "rail_side.png", geo::kSideRailSize.width, geo::kSideRailSize.height, 1, sideRail});
    out.push_back({kDir + "rail_top.png", geo::kTopRailSize.width, geo::kTopRailSize.height, 1, topRail});
    out.push_back({kDir + "post.png", geo::kPostSize.width, geo::kPostSize.height, 2, post});
    out.push_back({kDir + "post_short.png", geo::kShortPostSize.width, geo::kShortPostSize.height, 2, post});
    // Several holes can share a score, and the set leaves one picture for each different value:
    // scores 2, 2, 3 and 5 would give hole2, hole3 and hole5. The score is captured by value
    // because the loop variable is gone once the picture is drawn.
    std::set<int> scores;
    for (const auto& h : geo::kHoles)
        scores.insert(h.score);
    for (int s : scores)
        out.push_back({kDir + "hole" + std::to_string(s) + ".png", geo::kHoleSize.width,
                       geo::kHoleSize.height, 1,
                       [s](cairo_t* cr, double w, double h) { hole(cr, w, h, s); }});
    out.push_back({kDir + "blocker.png", geo::kBlockerSize.width, geo::kBlockerSize.height, 1, blocker});
    out.push_back({kDir + "chute.png", geo::kChuteSize.width, geo::kChuteSize.height, 1, chute});
    out.push_back(
        {kDir + "roll_button.png", geo::kRollButtonSize.width, geo::kRollButtonSize.height, 1, rollButton});
    out.push_back(
        {kDir + "map_button.png", geo::kSmallButtonSize.width, geo::kSmallButtonSize.height, 1, mapButton});
    out.push_back({kDir + "pause_button.png", geo::kSmallButtonSize.width, geo::kSmallButtonSize.height, 1,
                   pauseButton});
    // File names count from 1 while coinFrame() counts from 0, hence i - 1: coin1.png shows the
    // full face.
    for (int i = 1; i <= geo::kCoinFrames; ++i)
        out.push_back({kDir + "coin" + std::to_string(i) + ".png", geo::kCoinFrameSize.width,
                       geo::kCoinFrameSize.height, 2,
                       [i](cairo_t* cr, double w, double h) { coinFrame(cr, w, h, i - 1); }});
}

} // namespace artgen

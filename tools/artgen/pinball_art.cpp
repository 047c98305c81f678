// Pinball: the table under the layout's objects, the ball, flippers, bumpers, posts, rubber
// pads, holes, rails, flipper housings, the stud between the flippers, the plunger spring in its two states,
// the flipper buttons and the "double" sign.
//
// The table picture is drawn from the layout file "game/pinball": the playfield is the area
// the walls enclose, and every body of the layout gets its shadow and its glow ring there, so
// moving an object in the layout moves its place on the table with it.
#include "art.hpp"
#include "style.hpp"

#include "config/pinballGeometry.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace artgen {

namespace {
namespace pg = game::pinballGeometry;
using nlohmann::json;

const Rgb kField = hex(0x2f6fd8);   // playfield blue
const Rgb kCabinet = hex(0x5b2a8c); // cabinet purple
const Rgb kChrome = hex(0xd5dde9);
const Rgb kRubber = hex(0xff7a2f);

// ---- the layout the table is drawn under ----------------------------------------------------

struct Placed {
    double x = 0, y = 0, w = 0, h = 0, rotation = 0;
    bool found = false;
    // A point given in the object's own frame (centre anchored), on the screen.
    pg::Point at(double lx, double ly) const {
        const double c = std::cos(rad(rotation)), s = std::sin(rad(rotation));
        return {x + lx * c - ly * s, y + lx * s + ly * c};
    }
    // The two ends of the object's long axis, at `inset` from its short edges.
    std::pair<pg::Point, pg::Point> ends(double inset = 0) const {
        if (w >= h) return {at(-w / 2 + inset, 0), at(w / 2 - inset, 0)};
        return {at(0, -h / 2 + inset), at(0, h / 2 - inset)};
    }
};

class TableLayout {
public:
    TableLayout() {
        std::ifstream in(std::string(ARTGEN_ASSETDATA_DIR) + "/game/pinball.json");
        const json doc = json::parse(in, nullptr, false);
        if (!doc.is_object()) {
            std::fprintf(stderr, "artgen: cannot read the pinball layout; the table is drawn bare\n");
            return;
        }
        for (const auto& spec : doc.value("display_objects", json::array())) {
            if (!spec.is_object() || !spec.contains("name")) continue;
            Placed p;
            p.x = spec.value("xPos", 0.0);
            p.y = spec.value("yPos", 0.0);
            p.w = spec.value("width", 0.0);
            p.h = spec.value("height", 0.0);
            p.rotation = spec.value("rotation", 0.0);
            p.found = true;
            objects_[spec.value("name", "")] = p;
        }
    }
    Placed get(const std::string& name) const {
        auto it = objects_.find(name);
        return it == objects_.end() ? Placed{} : it->second;
    }
    template <typename Fn> void each(const std::string& prefix, Fn fn) const {
        for (const auto& [name, p] : objects_)
            if (name.rfind(prefix, 0) == 0) fn(name, p);
    }

private:
    std::map<std::string, Placed> objects_;
};

const TableLayout& layout() {
    static const TableLayout t;
    return t;
}

// The end of a wall nearer to a point.
pg::Point nearEnd(const Placed& wall, pg::Point to) {
    auto [a, b] = wall.ends(wall.h < wall.w ? wall.h / 2 : wall.w / 2);
    auto d2 = [&](pg::Point p) { return (p.x - to.x) * (p.x - to.x) + (p.y - to.y) * (p.y - to.y); };
    return d2(a) <= d2(b) ? a : b;
}

// The playfield: the area inside the outer rails, the lane included, down to the flipper
// housings' inner faces and the drain between them.
void playfieldPath(cairo_t* cr) {
    const TableLayout& t = layout();
    const Placed w1 = t.get("wall1"), w3 = t.get("wall3"), w2 = t.get("wall2"), w4 = t.get("wall4"),
                 w5 = t.get("wall5"), w6 = t.get("wall6"), w7 = t.get("wall7"), w8 = t.get("wall8"),
                 w9 = t.get("wall9"), w10 = t.get("wall10");
    if (!(w1.found && w2.found && w3.found && w4.found && w5.found && w6.found && w7.found && w8.found &&
          w9.found && w10.found)) {
        cairo_rectangle(cr, 30, pg::kTopBarHeight, 720, 940);
        return;
    }
    std::vector<pg::Point> pts;
    pts.push_back(w7.ends(8).first);
    pts.push_back(nearEnd(w1, {w1.x, 0}));
    pts.push_back(nearEnd(w3, {w3.x, 0}));
    pts.push_back(nearEnd(w4, {w4.x + w4.w, w4.y}));
    pts.push_back(nearEnd(w5, {w5.x, 2000}));
    pts.push_back(nearEnd(w6, {w6.x, 2000}));
    pts.push_back(w8.ends(8).first);
    // The housings: their inner faces, top to bottom, then across the drain.
    const auto face = [](const Placed& h, double side) {
        return std::pair{h.at(side * h.w / 2, -h.h / 2), h.at(side * h.w / 2, h.h / 2)};
    };
    const auto [rt, rb] = face(w10, -1);
    const auto [lt, lb] = face(w9, 1);
    pts.push_back(rt);
    pts.push_back(rb);
    pts.push_back({rb.x, 1136});
    pts.push_back({lb.x, 1136});
    pts.push_back(lb);
    pts.push_back(lt);
    cairo_new_path(cr);
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i)
        cairo_line_to(cr, pts[i].x, pts[i].y);
    cairo_close_path(cr);
}

// An arrow insert pointing up a lane: a lit triangle with a dark rim.
void arrowInsert(cairo_t* cr, double x, double y, double s, double rotationDeg, Rgb c) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, rad(rotationDeg));
    const PathFn tri = [&](cairo_t* cc) {
        cairo_move_to(cc, 0, -s);
        cairo_line_to(cc, s * 0.8, s * 0.6);
        cairo_line_to(cc, -s * 0.8, s * 0.6);
        cairo_close_path(cc);
    };
    cartoonShape(cr, tri, c, 3, true, false);
    cairo_restore(cr);
}

void table(cairo_t* cr, double w, double h) {
    const TableLayout& t = layout();
    // Cabinet wood all over, with a sprinkle of stars.
    cabinetShade(cr, w, kCabinet.darker(0.25), kCabinet.lighter(0.1));
    Rng rng(61);
    for (int i = 0; i < 40; ++i) {
        starPath(cr, rng.uniform(0, w), rng.uniform(pg::kTopBarHeight, h), rng.uniform(4, 9), 2.5, 5);
        setColor(cr, kYellow, 0.35);
        cairo_fill(cr);
    }

    // Playfield: a deep blue with a lighter glow in the middle and a diagonal sunburst.
    cairo_save(cr);
    playfieldPath(cr);
    cairo_clip(cr);
    const Rgb in = kField.lighter(0.3), out = kField.darker(0.35);
    radialSource(cr, 366, 480, 60, 366, 520, 640, {{0, in}, {1, out}});
    cairo_paint(cr);
    for (int i = 0; i < 24; i += 2) {
        cairo_move_to(cr, 366, 520);
        cairo_arc(cr, 366, 520, 900, rad(i * 15), rad(i * 15 + 15));
        cairo_close_path(cr);
    }
    setColor(cr, kWhite, 0.05);
    cairo_fill(cr);
    // Polka dots.
    for (int y = 130; y < 1040; y += 46)
        for (int x = (y / 46) % 2 ? 40 : 63; x < 760; x += 46) {
            circlePath(cr, x, y, 4);
        }
    setColor(cr, kWhite, 0.12);
    cairo_fill(cr);

    // The name across the middle of the table, and the goal under it.
    cartoonText(cr, "PRIZE", 366, 548, 58, kYellow, 5);
    cartoonText(cr, "PINBALL", 366, 736, 50, kPink, 5);
    plainText(cr, "150 WINS AN EGG", 366, 790, 22, kWhite);

    // Glow rings under the bumpers, cups under the holes.
    t.each("bumper", [&](const std::string& name, const Placed& p) {
        if (name == "bumper2" || name == "bumper3" || name.find("btn") != std::string::npos) return;
        glow(cr, p.x, p.y, p.w * 0.3, p.w * 0.85, {1, 0.95, 0.5}, 0.55);
    });
    t.each("hole", [&](const std::string&, const Placed& p) {
        circlePath(cr, p.x, p.y, p.w * 0.72);
        setColor(cr, kInk, 0.25);
        cairo_fill(cr);
        for (int i = 0; i < 12; ++i) {
            const double ang = rad(i * 30);
            circlePath(cr, p.x + std::cos(ang) * p.w * 0.62, p.y + std::sin(ang) * p.w * 0.62, 4);
        }
        setColor(cr, kRed, 0.8);
        cairo_fill(cr);
    });

    // Arrows up the lane and the side lanes, and a lit stripe where the ball waits.
    arrowInsert(cr, pg::kBallStart.x, 560, 11, 0, kYellow);
    arrowInsert(cr, pg::kBallStart.x, 640, 11, 0, kOrange);
    arrowInsert(cr, pg::kBallStart.x, 720, 11, 0, kRed);
    arrowInsert(cr, 80, 330, 13, 0, kGreen);
    arrowInsert(cr, 652, 330, 13, 0, kGreen);
    cairo_restore(cr);

    // Shadows of the rails, pads and posts, cast down and to the right.
    const auto shadow = [&](const Placed& p, double corner) {
        cairo_save(cr);
        cairo_translate(cr, p.x + 4, p.y + 6);
        cairo_rotate(cr, rad(p.rotation));
        roundedRect(cr, -p.w / 2, -p.h / 2, p.w, p.h, corner);
        cairo_restore(cr);
    };
    t.each("wall", [&](const std::string&, const Placed& p) { shadow(p, std::min(p.w, p.h) / 2); });
    for (const char* pad : {"left_bumper_box", "right_bumper_box"})
        t.each(pad, [&](const std::string&, const Placed& p) { shadow(p, p.w / 2); });
    setColor(cr, kInk, 0.3);
    cairo_fill(cr);

    // The apron under the flippers: the drain's dark mouth between them.
    const Placed fl = t.get("flipper_left"), fr = t.get("flipper_right");
    if (fl.found && fr.found) {
        const PathFn drain = [&](cairo_t* c) { roundedRect(c, fl.x + 40, 1012, fr.x - fl.x - 80, 60, 20); };
        cairo_new_path(cr);
        drain(cr);
        setColor(cr, hex(0x120a20));
        cairo_fill(cr);
        outline(cr, drain, 5);
    }

    // Top bar: the score window, its label and the goal.
    const PathFn bar = [&](cairo_t* c) { roundedRect(c, 4, 4, w - 8, pg::kTopBarHeight - 6, 22); };
    cartoonShape(cr, bar, hex(0x3b1d66), 5, true, false);
    const PathFn window = [&](cairo_t* c) {
        roundedRect(c, pg::kScoreWindowLeft, 10, pg::kScoreWindowRight - pg::kScoreWindowLeft + 8,
                    pg::kTopBarHeight - 18, 12);
    };
    cartoonShape(cr, window, hex(0x160d24), 4, false, false);
    cartoonText(cr, "SCORE", 300, 40, 34, kYellow, 3.5);
    cartoonText(cr, "GOAL 150", 655, 40, 28, kGreen, 3);
}

// ---- the moving parts and the bodies ---------------------------------------------------------

// A chrome ball with a sharp highlight; its body is the middle two thirds.
void ball(cairo_t* cr, double w, double h) {
    const double r = std::min(w, h) / 2 - 1.5;
    circlePath(cr, w / 2, h / 2, r);
    radialSource(cr, w * 0.38, h * 0.34, 1, w / 2, h / 2, r,
                 {{0, {1, 1, 1}}, {0.45, kChrome}, {1, {0.42, 0.47, 0.58}}});
    cairo_fill_preserve(cr);
    setColor(cr, kInk);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    circlePath(cr, w * 0.38, h * 0.33, r * 0.22);
    setColor(cr, kWhite);
    cairo_fill(cr);
}

// A flipper drawn round its outline, with the turning pin under it.
void flipper(cairo_t* cr, const std::array<pg::Point, 4>& shape, const pg::PictureBox& box) {
    cairo_translate(cr, -box.left, -box.top);
    // The pin and the bracket from the bar down to it.
    const PathFn bracket = [&](cairo_t* c) {
        cairo_move_to(c, -9, -14);
        cairo_line_to(c, 9, -14);
        cairo_line_to(c, 7, 0);
        cairo_line_to(c, -7, 0);
        cairo_close_path(c);
    };
    cartoonShape(cr, bracket, kChrome, 3, false, false);
    const PathFn bar = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, shape[0].x, shape[0].y);
        for (int i = 1; i < 4; ++i)
            cairo_line_to(c, shape[i].x, shape[i].y);
        cairo_close_path(c);
    };
    // Round the bar's corners by stroking its outline thickly in the fill colour first.
    cairo_new_path(cr);
    bar(cr);
    setColor(cr, kInk);
    cairo_set_line_width(cr, 10);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    setColor(cr, kRed);
    cairo_set_line_width(cr, 4);
    cairo_stroke_preserve(cr);
    fillGradient(cr, bar, kRed, 0.4, 0.2);
    gloss(cr, bar, 0.5);
    // A white rubber band along the top edge.
    cairo_new_path(cr);
    cairo_move_to(cr, shape[0].x + 4, shape[0].y + 3);
    cairo_line_to(cr, shape[1].x - 4, shape[1].y + 3);
    setColor(cr, kWhite, 0.85);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    const PathFn pin = [&](cairo_t* c) { circlePath(c, 0, 0, 8); };
    cartoonShape(cr, pin, kYellow, 3, true, false);
}

// A pop bumper seen from above: a red skirt, a white cap with a star.
void bumper(cairo_t* cr, double w, double h) {
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 3;
    const PathFn skirt = [&](cairo_t* c) { circlePath(c, cx, cy, r); };
    cartoonShape(cr, skirt, kRed, 4, false, false);
    for (int i = 0; i < 8; ++i) {
        const double ang = rad(i * 45 + 22.5);
        circlePath(cr, cx + std::cos(ang) * r * 0.82, cy + std::sin(ang) * r * 0.82, r * 0.08);
    }
    setColor(cr, kYellow);
    cairo_fill(cr);
    const PathFn cap = [&](cairo_t* c) { circlePath(c, cx, cy, r * 0.64); };
    cartoonShape(cr, cap, kWhite.mix(kYellow, 0.15), 4, true, false);
    const PathFn star = [&](cairo_t* c) { starPath(c, cx, cy + 1, r * 0.42, r * 0.18, 5); };
    cartoonShape(cr, star, kPink, 3, false, false);
}

// An upright post around its hexagon outline.
void post(cairo_t* cr, double w, double h) {
    const PathFn hex6 = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        for (const auto& p : pg::kPostOutline)
            cairo_line_to(c, w / 2 + p.x, h / 2 + p.y);
        cairo_close_path(c);
    };
    cairo_new_path(cr);
    hex6(cr);
    const Rgb dark = kTeal.darker(0.3), light = kTeal.lighter(0.45);
    linearSource(cr, w / 2 - 25, 0, w / 2 + 25, 0, {{0, dark}, {0.4, light}, {1, dark}});
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {
        const PathFn light3 = [&](cairo_t* c) { circlePath(c, w / 2, h / 2 - 50 + i * 50, 7); };
        cartoonShape(cr, light3, i == 1 ? kYellow : kWhite, 2.5, false, false);
    }
    outline(cr, hex6, 4);
}

// A rubber pad: an orange band with white stripes, round at the ends.
void rubberPad(cairo_t* cr, double w, double h) {
    const PathFn pad = [&](cairo_t* c) { roundedRect(c, 2.5, 2.5, w - 5, h - 5, (w - 5) / 2); };
    cartoonShape(cr, pad, kRubber, 3, true, false);
    for (double y = h * 0.25; y < h * 0.8; y += h * 0.25) {
        cairo_move_to(cr, 6, y);
        cairo_line_to(cr, w - 6, y);
    }
    setColor(cr, kWhite, 0.8);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// A hole: a dark pit with a red and white rim.
void hole(cairo_t* cr, double w, double h) {
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 2;
    const PathFn rim = [&](cairo_t* c) { circlePath(c, cx, cy, r); };
    cartoonShape(cr, rim, kWhite, 3.5, false, false);
    for (int i = 0; i < 8; i += 2) {
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, r - 2, rad(i * 45), rad(i * 45 + 45));
        cairo_close_path(cr);
    }
    setColor(cr, kRed);
    cairo_fill(cr);
    circlePath(cr, cx, cy, r * 0.75);
    radialSource(cr, cx, cy - 4, 2, cx, cy, r * 0.75, {{0, {0, 0, 0}}, {1, {0.16, 0.1, 0.25}}});
    cairo_fill(cr);
    const PathFn pit = [&](cairo_t* c) { circlePath(c, cx, cy, r * 0.75); };
    outline(cr, pit, 3);
}

// A chrome rail seen from above. It is stretched along its length, so it has no end caps.
void rail(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    linearSource(cr, 0, 0, 0, h,
                 {{0, {0.55, 0.6, 0.72}}, {0.35, {1, 1, 1}}, {0.6, kChrome}, {1, {0.45, 0.5, 0.62}}});
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 0, w, 2.5);
    cairo_rectangle(cr, 0, h - 2.5, w, 2.5);
    setColor(cr, kInk);
    cairo_fill(cr);
}

// The block each flipper's outer end turns under: striped, with a bolt at each end.
void housing(cairo_t* cr, double w, double h) {
    const PathFn block = [&](cairo_t* c) { roundedRect(c, 3, 3, w - 6, h - 6, 14); };
    cairo_save(cr);
    cairo_new_path(cr);
    block(cr);
    cairo_clip(cr);
    setColor(cr, kYellow);
    cairo_paint(cr);
    for (int i = -6; i < 20; ++i) {
        cairo_move_to(cr, 0, i * 24);
        cairo_line_to(cr, w, i * 24 - w * 0.7);
        cairo_line_to(cr, w, i * 24 - w * 0.7 + 12);
        cairo_line_to(cr, 0, i * 24 + 12);
        cairo_close_path(cr);
    }
    setColor(cr, kInk, 0.85);
    cairo_fill(cr);
    cairo_restore(cr);
    gloss(cr, block, 0.3);
    outline(cr, block, 5);
    for (int end = 0; end < 2; ++end) {
        const PathFn bolt = [&](cairo_t* c) { circlePath(c, w / 2, end ? h - 20 : 20, 8); };
        cartoonShape(cr, bolt, kChrome, 3, true, false);
    }
}

// A chrome stud, set on its corner between the flippers.
void stud(cairo_t* cr, double w, double h) {
    const PathFn block = [&](cairo_t* c) { roundedRect(c, 2, 2, w - 4, h - 4, 4); };
    cartoonShape(cr, block, kChrome, 2.5, true, false);
    circlePath(cr, w / 2, h / 2, std::min(w, h) * 0.16);
    setColor(cr, kInk, 0.7);
    cairo_fill(cr);
}

// The plunger: a knob on a coil spring. Ready, the coil is pressed down; fired, it is long.
void spring(cairo_t* cr, double w, double h, bool fired) {
    const double knobH = 16, coilTop = knobH + 2, coilBottom = h - 12;
    const int turns = fired ? 9 : 8;
    cairo_new_path(cr);
    for (int i = 0; i <= turns * 2; ++i) {
        const double y = coilTop + (coilBottom - coilTop) * i / (turns * 2.0);
        cairo_line_to(cr, i % 2 ? w - 5 : 5, y);
    }
    setColor(cr, kInk);
    cairo_set_line_width(cr, 6);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    setColor(cr, kChrome);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    const PathFn knob = [&](cairo_t* c) { roundedRect(c, 2, 2, w - 4, knobH, 6); };
    cartoonShape(cr, knob, fired ? kOrange : kRed, 3, true, false);
    const PathFn base = [&](cairo_t* c) { roundedRect(c, 0, h - 14, w, 12, 4); };
    cartoonShape(cr, base, hex(0x3a2a5a), 3, false, false);
}

// A flipper button: a round cap with a flipper arrow, pointing the way it flips.
void flipperButton(cairo_t* cr, double w, double h, bool right) {
    pillButton(cr, w, h, kRed, "");
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2 - 3);
    if (right) cairo_scale(cr, -1, 1);
    const PathFn arrow = [&](cairo_t* c) {
        cairo_move_to(c, -h * 0.5, h * 0.16);
        cairo_line_to(c, h * 0.2, -h * 0.12);
        cairo_line_to(c, h * 0.16, -h * 0.26);
        cairo_line_to(c, h * 0.52, -h * 0.1);
        cairo_line_to(c, h * 0.3, h * 0.2);
        cairo_line_to(c, h * 0.26, h * 0.06);
        cairo_line_to(c, -h * 0.44, h * 0.3);
        cairo_close_path(c);
    };
    cartoonShape(cr, arrow, kWhite, 3, false, false);
    cairo_restore(cr);
}

// The "double" sign.
void doubleLabel(cairo_t* cr, double w, double h) {
    const PathFn sign = [&](cairo_t* c) { roundedRect(c, 4, 4, w - 8, h - 8, h * 0.35); };
    cartoonShape(cr, sign, kPink, 4);
    cartoonText(cr, "DOUBLE!", w / 2, h / 2, fitTextSize(cr, "DOUBLE!", h * 0.6, w - 30), kYellow, 3);
}

} // namespace

void addPinballArt(std::vector<Picture>& out) {
    const std::string dir = "assets/images/pinball/";
    out.push_back({dir + "table.png", 768, 1136, 1, table});
    out.push_back({dir + "pinball_ball.png", pg::kBallPicture.width, pg::kBallPicture.height, 2, ball});
    out.push_back(
        {dir + "flipper_left.png", pg::kFlipperLeftPicture.width(), pg::kFlipperLeftPicture.height(), 1,
         [](cairo_t* cr, double, double) { flipper(cr, pg::kFlipperLeftOutline, pg::kFlipperLeftPicture); }});
    out.push_back({dir + "flipper_right.png", pg::kFlipperRightPicture.width(),
                   pg::kFlipperRightPicture.height(), 1, [](cairo_t* cr, double, double) {
                       flipper(cr, pg::kFlipperRightOutline, pg::kFlipperRightPicture);
                   }});
    out.push_back({dir + "bumper.png", 84, 84, 1, bumper});
    out.push_back({dir + "post.png", 54, 204, 1, post});
    out.push_back({dir + "bumper_box.png", 24, 110, 1, rubberPad});
    out.push_back({dir + "hole.png", 2 * pg::kHoleRadius + 6, 2 * pg::kHoleRadius + 6, 1, hole});
    out.push_back({dir + "rail.png", 64, 16, 1, rail});
    out.push_back({dir + "housing.png", 60, 140, 1, housing});
    out.push_back({dir + "stud.png", 22, 22, 1, stud});
    out.push_back(
        {dir + "spring1.png", 30, 94, 1, [](cairo_t* cr, double w, double h) { spring(cr, w, h, false); }});
    out.push_back(
        {dir + "spring2.png", 30, 125, 1, [](cairo_t* cr, double w, double h) { spring(cr, w, h, true); }});
    out.push_back({dir + "flipper_button_left.png", 200, 96, 1,
                   [](cairo_t* cr, double w, double h) { flipperButton(cr, w, h, false); }});
    out.push_back({dir + "flipper_button_right.png", 200, 96, 1,
                   [](cairo_t* cr, double w, double h) { flipperButton(cr, w, h, true); }});
    out.push_back({dir + "double_label.png", 200, 64, 1, doubleLabel});
}

} // namespace artgen

// Claw machine: cabinet, glass box, top, chute, controls, and the parts of the claw rig.
#include "art.hpp"
#include "style.hpp"

#include "config/sharedGeometry.hpp"

#include <cmath>

namespace artgen {

namespace {
namespace geo = game::geometry;

const Rgb kCabinet = hex(0xe8465f);
const Rgb kSteel = hex(0xc3cedd);
// Screen height of the glass box's top edge (the box is placed there by the machine's layout).
constexpr double kGlassTop = 150;

// Cabinet body: side pillars, the control panel with the chute counter window.
void cabinet(cairo_t* cr, double w, double h) {
    cabinetShade(cr, w, kCabinet.darker(0.2), kCabinet.lighter(0.15));
    // Diamond pattern on the body.
    for (int y = 0; y < h; y += 64)
        for (int x = (y / 64) % 2 ? 32 : 0; x < w; x += 64) {
            cairo_move_to(cr, x, y - 12);
            cairo_line_to(cr, x + 12, y);
            cairo_line_to(cr, x, y + 12);
            cairo_line_to(cr, x - 12, y);
            cairo_close_path(cr);
        }
    setColor(cr, kWhite, 0.12);
    cairo_fill(cr);

    // Control panel.
    const PathFn deck = [&](cairo_t* c) { roundedRect(c, 14, 900, w - 28, 225, 30); };
    cartoonShape(cr, deck, hex(0x5b3fa8), 7);
    // Counter window at the place where the game writes the count.
    const PathFn lcd = [&](cairo_t* c) { roundedRect(c, 14 + 12, 952, 86, 84, 14); };
    cartoonShape(cr, lcd, hex(0x1b1430), 5, false, false);
    cairo_new_path(cr);
    roundedRect(cr, 34, 960, 70, 20, 8);
    setColor(cr, kWhite, 0.12);
    cairo_fill(cr);
    cartoonText(cr, "EGGS", 69, 930, 24, kYellow, 3);
    // Track behind the claw control.
    const PathFn slot = [&](cairo_t* c) { roundedRect(c, 180, 1040, 240, 36, 18); };
    cartoonShape(cr, slot, hex(0x2a1b3d), 4, false, false);
    plainText(cr, "<  MOVE  >", 300, 1100, 24, kWhite);
    plainText(cr, "GRAB", 530, 1106, 24, kWhite);
}

// Inside of the glass box: back wall, reflections and the cushion the eggs lie on.
void glassBox(cairo_t* cr, double w, double h) {
    const PathFn box = [&](cairo_t* c) { roundedRect(c, 4, 4, w - 8, h - 8, 20); };
    cairo_new_path(cr);
    box(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.55, 0.85, 1.0);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.82, 0.95, 1.0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_save(cr);
    cairo_new_path(cr);
    box(cr);
    cairo_clip(cr);
    // Rail the carriage runs on, just under the top.
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, w, 18);
    setColor(cr, kSteel);
    cairo_fill_preserve(cr);
    setColor(cr, kInk);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // Polka dots on the back wall.
    for (int y = 60; y < h - 120; y += 70)
        for (int x = (y / 70) % 2 ? 40 : 75; x < w; x += 70) {
            cairo_new_path(cr);
            cairo_arc(cr, x, y, 9, 0, 2 * kPi);
            setColor(cr, kWhite, 0.35);
            cairo_fill(cr);
        }
    // Cushion floor; the eggs rest on it.
    // A missed egg comes to rest with its lower part sunk in the cushion.
    const double floorTop = geo::kClawMissFloorY - geo::kClawEggLayerLift + 45 - kGlassTop;
    const PathFn cushion = [&](cairo_t* c) {
        cairo_move_to(c, 0, floorTop);
        for (int i = 0; i <= 8; ++i)
            cairo_curve_to(c, i * w / 8 - w / 16, floorTop - 18, i * w / 8, floorTop, i * w / 8, floorTop);
        cairo_line_to(c, w, h);
        cairo_line_to(c, 0, h);
        cairo_close_path(c);
    };
    fillGradient(cr, cushion, hex(0xffb3d9), 0.2, 0.2);
    outline(cr, cushion, 5);
    // Reflections on the glass.
    for (int i = 0; i < 2; ++i) {
        const double x = w * (0.62 + i * 0.12);
        cairo_move_to(cr, x, 30);
        cairo_line_to(cr, x + 40 - i * 15, 30);
        cairo_line_to(cr, x - 120 - i * 15, h - 160);
        cairo_line_to(cr, x - 160, h - 160);
        cairo_close_path(cr);
        setColor(cr, kWhite, 0.25);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    outline(cr, box, 8);
}

// Crown over the glass with the machine's name.
void machineTop(cairo_t* cr, double w, double h) {
    const PathFn crown = [&](cairo_t* c) {
        cairo_move_to(c, 0, 0);
        cairo_line_to(c, w, 0);
        cairo_line_to(c, w, h - 18);
        cairo_curve_to(c, w * 0.7, h - 4, w * 0.3, h - 4, 0, h - 18);
        cairo_close_path(c);
    };
    fillGradient(cr, crown, kCabinet, 0.25, 0.2);
    outline(cr, crown, 8);
    // The top sits at the screen's top edge, where the claw game's banner goes: the sign and
    // its stars hang in the band below the banner, and the crown above them carries only bulbs.
    const double bandTop = geo::kBannerHeight + 4, bandBottom = h - 20;
    for (int i = 0; i < 16; ++i) {
        const double x = w * 0.06 + i * (w * 0.88) / 15;
        const PathFn bulb = [&](cairo_t* c) {
            cairo_new_sub_path(c);
            cairo_arc(c, x, bandTop / 2, 7, 0, 2 * kPi);
        };
        cartoonShape(cr, bulb, i % 2 ? kWhite : kYellow, 2.5, false, false);
    }
    const PathFn sign = [&](cairo_t* c) {
        roundedRect(c, w * 0.2, bandTop, w * 0.6, bandBottom - bandTop, (bandBottom - bandTop) / 2);
    };
    cartoonShape(cr, sign, kYellow, 6);
    cartoonText(cr, "PRIZE CLAW", w / 2, (bandTop + bandBottom) / 2 + 2, 34, kPink, 4);
    for (int side = -1; side <= 1; side += 2) {
        const PathFn st = [&](cairo_t* c) {
            starPath(c, w / 2 + side * w * 0.4, (bandTop + bandBottom) / 2, 22, 10, 5);
        };
        cartoonShape(cr, st, kYellow, 4);
    }
}

// Clear chute box at the lower left of the glass; its striped rim is the mouth.
void chute(cairo_t* cr, double w, double h) {
    const PathFn body = [&](cairo_t* c) { roundedRect(c, 10, 26, w - 20, h - 30, 16); };
    cairo_new_path(cr);
    body(cr);
    setColor(cr, kWhite, 0.35);
    cairo_fill(cr);
    outline(cr, body, 6);
    cairo_new_path(cr);
    cairo_move_to(cr, 30, 60);
    cairo_line_to(cr, 30, h - 40);
    setColor(cr, kWhite, 0.6);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    // Striped rim.
    const PathFn rim = [&](cairo_t* c) { roundedRect(c, 4, 6, w - 8, 40, 14); };
    cairo_save(cr);
    cairo_new_path(cr);
    rim(cr);
    cairo_clip(cr);
    setColor(cr, kYellow);
    cairo_paint(cr);
    for (int i = -2; i < 12; ++i) {
        cairo_move_to(cr, i * 30, 50);
        cairo_line_to(cr, i * 30 + 15, 50);
        cairo_line_to(cr, i * 30 + 45, 0);
        cairo_line_to(cr, i * 30 + 30, 0);
        cairo_close_path(cr);
    }
    setColor(cr, kInk);
    cairo_fill(cr);
    cairo_restore(cr);
    gloss(cr, rim, 0.5);
    outline(cr, rim, 6);
    cartoonText(cr, "PRIZE", w / 2, h * 0.62, 30, kYellow, 3.5);
    const PathFn arrow = [&](cairo_t* c) {
        cairo_move_to(c, w / 2 - 22, h * 0.75);
        cairo_line_to(c, w / 2 + 22, h * 0.75);
        cairo_line_to(c, w / 2, h * 0.86);
        cairo_close_path(c);
    };
    cartoonShape(cr, arrow, kYellow, 4, false, false);
}

// The claw control: a ball-topped stick seen from the front.
void clawControl(cairo_t* cr, double w, double h) {
    const PathFn stick = [&](cairo_t* c) { roundedRect(c, w / 2 - 10, h * 0.4, 20, h * 0.5, 8); };
    cartoonShape(cr, stick, kSteel, 5, true, false);
    const PathFn ball = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_arc(c, w / 2, h * 0.32, w * 0.4, 0, 2 * kPi);
    };
    cartoonShape(cr, ball, kRed, 6);
    const PathFn foot = [&](cairo_t* c) { roundedRect(c, w * 0.2, h * 0.84, w * 0.6, h * 0.14, 10); };
    cartoonShape(cr, foot, hex(0x3a2a5a), 5, false, false);
}

void clawButton(cairo_t* cr, double w, double h, bool on) {
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2;
    if (on) {
        // Glow round the lit button.
        cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, r * 0.6, cx, cy, r);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.4, 0.9);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.95, 0.4, 0.0);
        cairo_set_source(cr, g);
        cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    const PathFn ring = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_arc(c, cx, cy + 5, r * 0.84, 0, 2 * kPi);
    };
    cartoonShape(cr, ring, hex(0x3a2a5a), 6, false, false);
    const Rgb cap = on ? kRed : hex(0x8a6a72);
    const PathFn top = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_arc(c, cx, cy - (on ? 6 : 0), r * 0.72, 0, 2 * kPi);
    };
    cartoonShape(cr, top, cap, 6, on, false);
    cairo_save(cr);
    cairo_translate(cr, cx, cy - (on ? 6 : 0));
    // A little claw symbol on the cap.
    for (int side = -1; side <= 1; side += 2) {
        cairo_new_path(cr);
        cairo_move_to(cr, side * r * 0.08, -r * 0.2);
        cairo_curve_to(cr, side * r * 0.4, -r * 0.1, side * r * 0.38, r * 0.2, side * r * 0.12, r * 0.32);
        setColor(cr, kWhite, on ? 1.0 : 0.6);
        cairo_set_line_width(cr, r * 0.09);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    cairo_rectangle(cr, -r * 0.16, -r * 0.34, r * 0.32, r * 0.14);
    setColor(cr, kWhite, on ? 1.0 : 0.6);
    cairo_fill(cr);
    cairo_restore(cr);
}

void pauseButton(cairo_t* cr, double w, double h) {
    roundButton(cr, w / 2, h / 2, std::min(w, h) / 2, kOrange, [](cairo_t* c, double r) {
        for (int side = -1; side <= 1; side += 2) {
            const PathFn bar = [&](cairo_t* cc) {
                roundedRect(cc, side * r * 0.38 - r * 0.16, -r * 0.6, r * 0.32, r * 1.2, r * 0.1);
            };
            fillGradient(c, bar, kWhite, 0, 0.1);
            outline(c, bar, r * 0.12);
        }
    });
}

// ---- claw rig parts ---------------------------------------------------------------------------

void carriage(cairo_t* cr, double w, double h) {
    const PathFn body = [&](cairo_t* c) { roundedRect(c, 6, 10, w - 12, h - 16, 16); };
    cartoonShape(cr, body, hex(0xffc23c), 6);
    for (int side = 0; side < 2; ++side) {
        const PathFn wheel = [&](cairo_t* c) {
            cairo_new_sub_path(c);
            cairo_arc(c, side ? w - 30 : 30, 12, 11, 0, 2 * kPi);
        };
        cartoonShape(cr, wheel, hex(0x55607a), 4, false, false);
    }
    cairo_new_path(cr);
    cairo_rectangle(cr, w / 2 - 26, h * 0.45, 52, 10);
    setColor(cr, kInk, 0.6);
    cairo_fill(cr);
}

void wire(cairo_t* cr, double w, double h) {
    const PathFn cable = [&](cairo_t* c) { cairo_rectangle(c, w * 0.25, 0, w * 0.5, h); };
    cairo_new_path(cr);
    cable(cr);
    setColor(cr, hex(0x8c97a8));
    cairo_fill(cr);
    // Twisted strands.
    for (double y = 0; y < h; y += 14) {
        cairo_move_to(cr, w * 0.25, y);
        cairo_line_to(cr, w * 0.75, y + 8);
    }
    setColor(cr, kInk, 0.35);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_move_to(cr, w * 0.25, 0);
    cairo_line_to(cr, w * 0.25, h);
    cairo_move_to(cr, w * 0.75, 0);
    cairo_line_to(cr, w * 0.75, h);
    setColor(cr, kInk);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void hookBase(cairo_t* cr, double w, double h) {
    const PathFn hub = [&](cairo_t* c) {
        cairo_move_to(c, w * 0.2, 6);
        cairo_line_to(c, w * 0.8, 6);
        cairo_curve_to(c, w - 4, 8, w - 4, h - 6, w * 0.8, h - 6);
        cairo_line_to(c, w * 0.2, h - 6);
        cairo_curve_to(c, 4, h - 6, 4, 8, w * 0.2, 6);
        cairo_close_path(c);
    };
    cartoonShape(cr, hub, kRed, 5, true, false);
    const PathFn bolt = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_arc(c, w / 2, h / 2, h * 0.18, 0, 2 * kPi);
    };
    cartoonShape(cr, bolt, kYellow, 4, false, false);
}

// Upper part of a prong, from the base down and outwards; drawn for the left side, mirrored for the right.
void arm(cairo_t* cr, double w, double h, bool right) {
    if (right) {
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1, 1);
    }
    const PathFn strut = [&](cairo_t* c) {
        cairo_move_to(c, w - 6, 6);
        cairo_line_to(c, w - 4, 26);
        cairo_line_to(c, 26, h - 4);
        cairo_line_to(c, 6, h - 16);
        cairo_close_path(c);
    };
    cartoonShape(cr, strut, kSteel, 5, true, false);
    const PathFn pin = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_arc(c, 16, h - 14, 8, 0, 2 * kPi);
    };
    cartoonShape(cr, pin, kYellow, 3, false, false);
}

// Closed hand: a prong that runs down the outside and curls in at the bottom; left side drawn,
// mirrored for the right. The hand's top outer corner is its anchor point in the rig.
void hand(cairo_t* cr, double w, double h, bool right) {
    if (right) {
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1, 1);
    }
    const PathFn prong = [&](cairo_t* c) {
        cairo_move_to(c, 8, 6);
        cairo_line_to(c, 34, 6);
        cairo_curve_to(c, 28, h * 0.4, 34, h * 0.7, w - 6, h * 0.82);
        cairo_line_to(c, w - 10, h - 6);
        cairo_curve_to(c, 20, h * 0.88, 4, h * 0.55, 8, 6);
        cairo_close_path(c);
    };
    cartoonShape(cr, prong, kSteel, 5, true, false);
    // Rubber tip.
    const PathFn tip = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_arc(c, w - 12, h * 0.88, 9, 0, 2 * kPi);
    };
    cartoonShape(cr, tip, kRed, 3, false, false);
}
} // namespace

void addClawArt(std::vector<Picture>& out) {
    const std::string dir = "assets/images/claw/";
    out.push_back({dir + "machine_cabinet.png", 768, 1136, 1, cabinet});
    out.push_back({dir + "machine_glass.png", 720, 740, 1, glassBox});
    out.push_back({dir + "machine_top.png", 768, 160, 1, machineTop});
    out.push_back({dir + "machine_chute.png", 180, 200, 1, chute});
    out.push_back({dir + "claw_control.png", 110, 140, 1, clawControl});
    out.push_back({dir + "claw_button_on.png", 160, 160, 1,
                   [](cairo_t* cr, double w, double h) { clawButton(cr, w, h, true); }});
    out.push_back({dir + "claw_button_off.png", 160, 160, 1,
                   [](cairo_t* cr, double w, double h) { clawButton(cr, w, h, false); }});
    out.push_back({dir + "pause_button.png", 110, 110, 1, pauseButton});
    out.push_back({dir + "claw_carriage.png", 150, 60, 1, carriage});
    out.push_back({dir + "claw_wire.png", 16, 680, 1, wire});
    out.push_back({dir + "claw_base.png", 100, 48, 1, hookBase});
    out.push_back({dir + "claw_arm_left.png", 60, 60, 1,
                   [](cairo_t* cr, double w, double h) { arm(cr, w, h, false); }});
    out.push_back({dir + "claw_arm_right.png", 60, 60, 1,
                   [](cairo_t* cr, double w, double h) { arm(cr, w, h, true); }});
    out.push_back({dir + "claw_hand_left.png", 80, 130, 1,
                   [](cairo_t* cr, double w, double h) { hand(cr, w, h, false); }});
    out.push_back({dir + "claw_hand_right.png", 80, 130, 1,
                   [](cairo_t* cr, double w, double h) { hand(cr, w, h, true); }});
}

} // namespace artgen

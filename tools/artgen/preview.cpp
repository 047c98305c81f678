// Review renders of the layout files over the generated pictures, for checking by eye that the art
// and the layouts line up. Placement follows the layout rules: images are placed in units unless
// "xPos" is at most 4 (then both numbers are fractions of the screen); rectangles are placed in
// units and stretched by 768/1136 across and 1136/768 down.
#include "preview.hpp"

#include "config/sharedGeometry.hpp"
#include "style.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>

namespace artgen {

namespace {
namespace geo = game::geometry;
using nlohmann::json;
// Paints one review picture on a cairo surface and writes it as a PNG. renderPreview fixes the
// stacking order: background, underlays, board tokens, the claw machine, then the listed layouts,
// so later items cover earlier ones. Layout JSON goes through drawLayout, which draws rectangles
// itself and hands pictures to drawImage after looking them up in an ImageCache shared by the
// whole render. drawClaw reuses drawLayout with name filters to put the rig between the machine
// body and its top. A missing picture is skipped, while an unreadable layout or a failed write
// makes the return value 1.
constexpr double kStretchX = geo::kDesignWidth / geo::kDesignHeight;
constexpr double kStretchY = geo::kDesignHeight / geo::kDesignWidth;

// Owns the loaded surfaces and frees them on destruction, so pointers from get() are borrowed: the
// caller must not destroy them or use them after the cache is gone.
class ImageCache {
public:
    explicit ImageCache(std::filesystem::path root) : root_(std::move(root)) {}
    ~ImageCache() {
        for (auto& [k, s] : images_)
            cairo_surface_destroy(s);
    }
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // A failed load is stored as null too, so a picture used by many objects is tried and reported
    // once. Callers have to check for null.
    cairo_surface_t* get(const std::string& path) {
        auto it = images_.find(path);
        if (it != images_.end()) return it->second;
        cairo_surface_t* s = cairo_image_surface_create_from_png((root_ / path).string().c_str());
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "preview: missing picture %s\n", path.c_str());
            cairo_surface_destroy(s);
            s = nullptr;
        }
        images_[path] = s;
        return s;
    }

private:
    std::filesystem::path root_;
    std::map<std::string, cairo_surface_t*> images_;
};

// The parser runs with exceptions off: a missing, empty or malformed file comes back as a
// discarded value, which callers test with is_discarded().
json readJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return json::parse(in, nullptr, false);
}

// A key that is absent or holds something other than a number yields the fallback, so a size given
// as a string counts as not set.
double num(const json& spec, const char* key, double fallback) {
    return spec.contains(key) && spec[key].is_number() ? spec[key].get<double>() : fallback;
}

// Draws an image with its size, anchor, scale and rotation about the anchor at (x, y).
void drawImage(cairo_t* cr, cairo_surface_t* img, const json& spec, double x, double y,
               double rotationDeg = 0) {
    const double iw = cairo_image_surface_get_width(img), ih = cairo_image_surface_get_height(img);
    const double w = num(spec, "width", iw), h = num(spec, "height", ih);
    double ax = 0.5, ay = 0.5, sx = 1, sy = 1;
    // anchorY is looked at only when anchorX is present, and yScale only along with xScale.
    // Without them the picture is centred and unscaled.
    if (spec.contains("anchorX")) ax = num(spec, "anchorX", 0.5), ay = num(spec, "anchorY", 0.5);
    if (spec.contains("xScale")) sx = num(spec, "xScale", 1), sy = num(spec, "yScale", 1);
    cairo_save(cr);
    // Cairo applies these to the picture in reverse order: stretch to w by h, move the anchor to
    // the origin, scale, rotate, then shift to (x, y). A 100 px wide picture with width 200 and
    // anchorX 0.5 spans -100 to 100 before xScale is applied.
    cairo_translate(cr, x, y);
    cairo_rotate(cr, (num(spec, "rotation", 0) + rotationDeg) * kPi / 180);
    cairo_scale(cr, sx, sy);
    cairo_translate(cr, -ax * w, -ay * h);
    cairo_scale(cr, w / iw, h / ih);
    cairo_set_source_surface(cr, img, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

void imagePosition(const json& spec, double& x, double& y) {
    x = num(spec, "xPos", 0);
    y = num(spec, "yPos", 0);
    // The x value alone decides for both axes: xPos 0.5 with yPos 0.25 becomes half the width and
    // a quarter of the height, while xPos 300 leaves both in units.
    if (x <= 4) x *= geo::kDesignWidth, y *= geo::kDesignHeight;
}

// Draws every object of a layout; `only` (if not empty) limits it to objects of these names,
// `skip` leaves objects of these names out.
void drawLayout(cairo_t* cr, const json& layout, ImageCache& images, const PreviewOptions& opt,
                const std::vector<std::string>& only = {}, const std::vector<std::string>& skip = {}) {
    for (const auto& spec : layout.value("display_objects", json::array())) {
        const std::string type = spec.value("type", ""), name = spec.value("name", "");
        auto listed = [&](const std::vector<std::string>& v) {
            return std::find(v.begin(), v.end(), name) != v.end();
        };
        if ((!only.empty() && !listed(only)) || listed(skip)) continue;
        double rot = 0;
        if (auto it = opt.rotations.find(name); it != opt.rotations.end()) rot = it->second;
        if (type == "rect" || type == "input_net" || type == "rect_one_state_button") {
            const double w = num(spec, "width", 0) * kStretchX, h = num(spec, "height", 0) * kStretchY;
            const double x = num(spec, "xPos", 0), y = num(spec, "yPos", 0);
            double r = 1, g = 1, b = 1, a = num(spec, "alpha", 1);
            if (spec.contains("color")) {
                const auto& c = spec["color"];
                r = c[0], g = c[1], b = c[2];
                if (c.size() > 3) a *= c[3].get<double>();
            }
            // The other two types are hit areas, painted almost transparent whatever their colour
            // says; the debug outline makes them visible.
            if (type != "rect") a = 0.01;
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, num(spec, "rotation", 0) * kPi / 180);
            cairo_rectangle(cr, -w / 2, -h / 2, w, h);
            cairo_set_source_rgba(cr, r, g, b, a);
            cairo_fill_preserve(cr);
            if (opt.debug) {
                cairo_set_source_rgba(cr, 0, 1, 0, 0.9);
                cairo_set_line_width(cr, 3);
                cairo_stroke(cr);
            }
            // The path is not part of the state that cairo_restore brings back, so without this it
            // would leak into the next shape when debug is off.
            cairo_new_path(cr);
            cairo_restore(cr);
            continue;
        }
        std::string file = spec.value("filename", "");
        if (type == "toggle_button") file = spec.value("toggleOn", file);
        if (file.empty()) continue;
        cairo_surface_t* img = images.get(file);
        if (!img) continue;
        double x, y;
        imagePosition(spec, x, y);
        drawImage(cr, img, spec, x, y, rot);
    }
}

// Returns the first match as a pointer into layout, so it is valid as long as that object lives
// unchanged; null if the name is absent. The layout has to contain display_objects.
const json* findSpec(const json& layout, const std::string& name) {
    for (const auto& spec : layout["display_objects"])
        if (spec.value("name", "") == name) return &spec;
    return nullptr;
}

void box(cairo_t* cr, double cx, double cy, double w, double h, double r, double g, double b) {
    cairo_rectangle(cr, cx - w / 2, cy - h / 2, w, h);
    cairo_set_source_rgba(cr, r, g, b, 0.9);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// The claw machine as the game builds it: machine art, the rig at a given travel and hook depth with
// the top over it, and eggs at the first slots.
void drawClaw(cairo_t* cr, const json& machine, const json& claw, ImageCache& images,
              const PreviewOptions& opt) {
    drawLayout(cr, machine, images, opt, {}, {"top"});
    cairo_save(cr);
    cairo_translate(cr, opt.clawX, geo::kClawGroupY);
    // Inner save: the hook parts move by clawX and hookDepth, while the rest of the rig, drawn
    // after the restore, follows clawX alone.
    cairo_save(cr);
    cairo_translate(cr, 0, opt.hookDepth);
    const std::vector<std::string> hook{"left_hand_closed", "right_hand_closed", "left_arm",
                                        "right_arm",        "claw_wire",         "base"};
    drawLayout(cr, claw, images, opt, hook);
    const json* base = findSpec(claw, "base");
    // The debug box takes 80% of the base height around its centre, so its lower edge is 0.4 of
    // the height below yPos. The held egg uses that same 0.4.
    const double bw = num(*base, "width", 0), bh = num(*base, "height", 0) * 0.8;
    const double bx = num(*base, "xPos", 0), by = num(*base, "yPos", 0);
    if (opt.debug) box(cr, bx, by, bw, bh, 1, 0, 0);
    cairo_restore(cr);
    drawLayout(cr, claw, images, opt, {}, hook);
    cairo_restore(cr);
    drawLayout(cr, machine, images, opt, {"top"});

    // Eggs at scale 0.3, lifted as the egg layer is.
    const double lift = geo::kClawEggLayerLift;
    for (int i = 0; i < opt.eggs && i < geo::kClawEggSlotCount; ++i) {
        const std::string kind(geo::kEggKinds[static_cast<std::size_t>(i) % geo::kEggKinds.size()]);
        cairo_surface_t* img = images.get("assets/images/eggs/" + kind + "_full.png");
        if (!img) continue;
        const auto slot = geo::kClawEggSlots[static_cast<std::size_t>(i)];
        const double w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
        // The tilt looks random but is fixed by the slot: i = 0, 1, 2 gives -30, 7 and -17
        // degrees, and the modulus keeps it within -30 to 30.
        json spec = {{"xScale", 0.3}, {"yScale", 0.3}, {"rotation", ((i * 37) % 61) - 30}};
        drawImage(cr, img, spec, slot.x, slot.y - lift);
        if (opt.debug) box(cr, slot.x, slot.y - lift, w * 0.125, h * 0.375, 0, 0, 1);
    }
    // An egg hanging from the claw, as the carry pass places it.
    if (opt.heldEgg) {
        cairo_surface_t* img = images.get("assets/images/eggs/egg_red_full.png");
        const json* base = findSpec(claw, "base");
        const double bx = num(*base, "xPos", 0) + opt.clawX;
        const double bottom =
            num(*base, "yPos", 0) + num(*base, "height", 0) * 0.4 + geo::kClawGroupY + opt.hookDepth;
        if (img) {
            const double h = cairo_image_surface_get_height(img), w = cairo_image_surface_get_width(img);
            // At scale 0.3 the egg is 0.3 * h tall, so a centre 0.15 * h below the claw's lower
            // edge makes its top touch that edge. With h = 200 the centre sits 30 units down.
            const double y = bottom + 0.15 * h;
            drawImage(cr, img, json{{"xScale", 0.3}, {"yScale", 0.3}}, bx, y);
            if (opt.debug) box(cr, bx, y, w * 0.125, h * 0.375, 0, 0, 1);
        }
    }
}
} // namespace

int renderPreview(const PreviewOptions& opt) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(geo::kDesignWidth),
                                                    static_cast<int>(geo::kDesignHeight));
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.25);
    cairo_paint(cr);
    ImageCache images(opt.resources);
    for (const auto& under : opt.underlays) {
        if (cairo_surface_t* img = images.get(under))
            drawImage(cr, img, json{{"width", geo::kDesignWidth}, {"height", geo::kDesignHeight}},
                      geo::kDesignWidth / 2, geo::kDesignHeight / 2);
    }
    for (const auto& [space, file] : opt.tokens) {
        if (cairo_surface_t* img = images.get(file)) {
            const auto p = geo::boardSpace(space);
            drawImage(cr, img, json{{"width", geo::kPlayerTokenSize}, {"height", geo::kPlayerTokenSize}}, p.x,
                      p.y);
        }
    }
    int status = 0;
    if (opt.claw) {
        const json machine = readJson(opt.layoutDir / "gameplay/machine.json");
        const json claw = readJson(opt.layoutDir / "gameplay/claw.json");
        if (machine.is_discarded() || claw.is_discarded())
            status = 1;
        else
            drawClaw(cr, machine, claw, images, opt);
    }
    for (const auto& file : opt.layouts) {
        const json layout = readJson(file);
        if (layout.is_discarded()) {
            std::fprintf(stderr, "preview: cannot read %s\n", file.string().c_str());
            status = 1;
            continue;
        }
        drawLayout(cr, layout, images, opt);
    }
    cairo_destroy(cr);
    if (cairo_surface_write_to_png(s, opt.output.string().c_str()) != CAIRO_STATUS_SUCCESS) status = 1;
    cairo_surface_destroy(s);
    return status;
}

} // namespace artgen

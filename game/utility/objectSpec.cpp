/*
 * Reads fields out of layout specs, validates whole specs and converts layout positions to content
 * coordinates. check comes first: it returns the first problem as text, or nothing, using a table
 * of required fields per type and shared lists of number and string keys. After that the readers
 * can be used freely, since they answer an absent or mistyped field with a fallback, an empty
 * object or nothing instead of failing.
 */
#include "utility/objectSpec.hpp"

#include "config/config.hpp"
#include "utility/factory.hpp"

#include <cmath>
#include <map>
#include <vector>

namespace game::factory::objectSpec {

// A key whose value is null counts as present, so "xPos": null is reported by check as not a
// number rather than as missing.
bool has(const Json& spec, const char* key) {
    return spec.is_object() && spec.contains(key);
}

// Whole and fractional numbers both count; a numeric string such as "5" does not and gives the
// fallback.
double num(const Json& spec, const char* key, double fallback) {
    if (!spec.is_object()) return fallback;
    auto it = spec.find(key);
    return it != spec.end() && it->is_number() ? it->get<double>() : fallback;
}

// For fields where leaving them out differs from giving 0: a button's rotation is touched only if
// the spec names one.
std::optional<double> optNum(const Json& spec, const char* key) {
    if (!spec.is_object()) return std::nullopt;
    auto it = spec.find(key);
    if (it == spec.end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
}

std::string str(const Json& spec, const char* key, const std::string& fallback) {
    if (!spec.is_object()) return fallback;
    auto it = spec.find(key);
    return it != spec.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Returns a reference into spec, so spec must outlive its use. The fallback is static for the same
// reason: a local empty object would be gone on return. Reading fields from that empty object just
// gives their fallbacks.
const Json& sub(const Json& spec, const char* key) {
    static const Json none = Json::object();
    if (!spec.is_object()) return none;
    auto it = spec.find(key);
    return it != spec.end() && it->is_object() ? *it : none;
}

std::optional<engine::Color> color(const Json& spec) {
    if (!spec.is_object()) return std::nullopt;
    auto it = spec.find("color");
    if (it == spec.end() || !it->is_array() || it->size() < 3 || it->size() > 4) return std::nullopt;
    // The fourth value starts at 1, so [1, 0, 0] becomes an opaque colour. The size test above
    // keeps the loop inside these four slots, and a single entry that is not a number rejects the
    // whole colour.
    double v[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < it->size(); ++i) {
        if (!(*it)[i].is_number()) return std::nullopt;
        v[i] = (*it)[i].get<double>();
    }
    return engine::Color{v[0], v[1], v[2], v[3]};
}

void applyColor(engine::DisplayObject& o, const Json& spec) {
    if (auto c = color(spec)) o.fill = *c;
}

namespace {

// Checked wherever they appear, even on types that do not need them. A new numeric field has to be
// listed here to get its type and range checked.
const char* const kNumberKeys[] = {"width",  "height",   "xPos",  "yPos",   "anchorX", "anchorY",   "xScale",
                                   "yScale", "rotation", "alpha", "score",  "size",    "number",    "minX",
                                   "maxX",   "minY",     "maxY",  "frames", "delay",   "loop_count"};
const char* const kStringKeys[] = {"name",     "filename",      "text",        "font",
                                   "dispatch", "untouchedFile", "touchedFile", "toggleOff",
                                   "toggleOn", "filename2",     "style"};

// Lists only which fields must be present; their types are checked by checkTypes and by the nested
// blocks in check. A type without a row is refused as unknown.
const std::map<std::string, std::vector<const char*>>& requiredFields() {
    static const std::map<std::string, std::vector<const char*>> table = {
        {"image", {"filename", "xPos", "yPos"}},
        {"text", {"text", "size", "color", "xPos", "yPos"}},
        {"shadow_text", {"text", "size", "color", "xPos", "yPos"}},
        {"rect", {"width", "height", "xPos", "yPos"}},
        {"touch_rect_net", {"width", "height", "xPos", "yPos", "color", "alpha", "dispatch"}},
        {"faded_rect_net", {"width", "height", "xPos", "yPos", "color", "alpha", "dispatch"}},
        {"input_net", {"width", "height", "xPos", "yPos"}},
        {"input_net_image", {"filename", "xPos", "yPos"}},
        {"one_state_button", {"filename", "xPos", "yPos", "dispatch"}},
        {"rect_one_state_button", {"width", "height", "xPos", "yPos", "dispatch"}},
        {"two_state_button", {"untouchedFile", "touchedFile", "width", "height", "xPos", "yPos", "dispatch"}},
        {"toggle_button", {"toggleOff", "toggleOn", "xPos", "yPos", "dispatch"}},
        {"draggable_constrained", {"filename", "xPos", "yPos", "minX", "maxX", "minY", "maxY", "dispatch"}},
        {"draggable", {"filename", "xPos", "yPos"}},
        {"draggable_spawner", {"filename", "xPos", "yPos", "hitbox", "clone"}},
        {"hitbox_object", {"filename", "xPos", "yPos", "hitbox"}},
        {"animation", {"filename", "frames", "width", "height", "delay", "xPos", "yPos"}},
        {"forged_number", {"filename", "number", "xPos", "yPos"}},
    };
    return table;
}

// Positions, sizes, scales and counts beyond this are not layout data: they would overflow the
// whole-pixel and count arithmetic that follows.
constexpr double kLargestNumber = 1e6;
// The message in check spells this limit out as text, so the two must be changed together.
constexpr double kMostAnimationFrames = 1000;

// The value must already be known to be a number, as get<double> throws on other types. The limit
// applies to both signs and includes the bound: 1000000 passes, -1000001 does not.
bool inRange(const Json& v) {
    const double d = v.get<double>();
    return std::isfinite(d) && std::abs(d) <= kLargestNumber;
}

// The cast to int makes the limit print as 1000000 instead of with six decimals.
std::string outOfRange(const std::string& field) {
    return "field \"" + field + "\" is out of range (beyond " +
           std::to_string(static_cast<int>(kLargestNumber)) + ")";
}

// Field types shared by every spec, including the nested image specs.
std::optional<std::string> checkTypes(const Json& spec, const std::string& prefix) {
    // Stops at the first problem and skips absent fields, which are the business of the required
    // list. The prefix places the field in the message, so a bad xPos inside a clone is named
    // "clone.xPos".
    for (const char* k : kNumberKeys) {
        if (!has(spec, k)) continue;
        // operator[] on a const Json requires the key to exist, which the has test before it
        // guarantees.
        if (!spec[k].is_number()) return "field \"" + prefix + k + "\" is not a number";
        if (!inRange(spec[k])) return outOfRange(prefix + k);
    }
    for (const char* k : kStringKeys)
        if (has(spec, k) && !spec[k].is_string()) return "field \"" + prefix + k + "\" is not a string";
    if (has(spec, "color")) {
        const Json& c = spec["color"];
        bool ok = c.is_array() && (c.size() == 3 || c.size() == 4);
        for (size_t i = 0; ok && i < c.size(); ++i)
            ok = c[i].is_number();
        if (!ok) return "field \"" + prefix + "color\" is not a list of 3 or 4 numbers";
    }
    return std::nullopt;
}

} // namespace

// The order matters: the type must be a known string before its row can be looked up, and field
// types are checked before presence, so a spec with both problems reports the mistyped field
// first.
std::optional<std::string> check(const Json& spec) {
    if (!spec.is_object()) return std::string("the entry is not an object");
    if (!has(spec, "type")) return std::string("missing field \"type\"");
    if (!spec["type"].is_string()) return std::string("field \"type\" is not a string");
    const std::string type = spec["type"].get<std::string>();
    if (type == "tilemap_tile" || type == "dropdown") return "type \"" + type + "\" is not supported";
    auto rule = requiredFields().find(type);
    if (rule == requiredFields().end()) return "unknown type \"" + type + "\"";
    if (auto e = checkTypes(spec, "")) return e;
    for (const char* k : rule->second)
        if (!has(spec, k)) return std::string("missing field \"") + k + "\"";

    // Nested image specs are checked on any type that carries them. Only "filename" is required
    // inside; other listed fields may be absent but must have the right type.
    for (const char* nested : {"drag_effect", "clone"}) {
        if (!has(spec, nested)) continue;
        const Json& n = spec[nested];
        const std::string prefix = std::string(nested) + ".";
        if (!n.is_object()) return "field \"" + std::string(nested) + "\" is not an object";
        if (auto e = checkTypes(n, prefix)) return e;
        if (!has(n, "filename")) return "missing field \"" + prefix + "filename\"";
    }
    // checkTypes is not run on the hitbox, so presence, type and range of its four numbers are all
    // tested here.
    if (has(spec, "hitbox")) {
        const Json& h = spec["hitbox"];
        if (!h.is_object()) return std::string("field \"hitbox\" is not an object");
        for (const char* k : {"width", "height", "xPos", "yPos"}) {
            if (!has(h, k)) return std::string("missing field \"hitbox.") + k + "\"";
            if (!h[k].is_number()) return std::string("field \"hitbox.") + k + "\" is not a number";
            if (!inRange(h[k])) return outOfRange(std::string("hitbox.") + k);
        }
        if (has(h, "dispatch") && !h["dispatch"].is_string())
            return std::string("field \"hitbox.dispatch\" is not a string");
    }
    if (type == "animation") {
        // Reading the value directly is possible because "frames" is required for this type and
        // has passed checkTypes. 3.0 counts as whole, 2.5 is refused.
        const double frames = spec["frames"].get<double>();
        if (frames < 1 || frames != std::floor(frames))
            return std::string("field \"frames\" is not a whole number of at least 1");
        if (frames > kMostAnimationFrames) return std::string("field \"frames\" is more than 1000");
        if (str(spec, "style") == "bounce" && frames < 2)
            return std::string("a \"bounce\" animation needs at least 2 frames");
    }
    return std::nullopt;
}

// (0.5, 0.25) is half the content width across and a quarter of its height down.
engine::Vec2 fractions(double x, double y) {
    return {config::kContentWidth * x, config::kContentHeight * y};
}

// x alone decides how both values are read, so a spec cannot mix a fraction with a content
// coordinate. An x equal to kFractionBound, or a negative one, still counts as a fraction, and y
// is then multiplied too, whatever its size.
engine::Vec2 imagePlacement(double x, double y) {
    return x <= kFractionBound ? fractions(x, y) : engine::Vec2{x, y};
}

void stretch(engine::DisplayObject& o) {
    o.setScale(kStretchX, kStretchY);
}

} // namespace game::factory::objectSpec

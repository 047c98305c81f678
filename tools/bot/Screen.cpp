/*
 * Flattens a JSON display tree into one vector, depth first, handing visibility and alpha down
 * from parent to child, and answers look-ups by scanning that vector. The overlay is added after
 * the view, so a backward scan meets the top-most match first. A thing's descendants fill one
 * unbroken range after it, closed by its end index. The look-ups return pointers into the vector,
 * so they hold only as long as the Screen and its things stay unchanged.
 */
#include "Screen.hpp"

#include <string_view>
#include <utility>

namespace bot {

namespace {

Bounds boundsOf(const nlohmann::ordered_json& b) {
    return {b.value("xMin", 0.0), b.value("yMin", 0.0), b.value("xMax", 0.0), b.value("yMax", 0.0)};
}

// A missing key or a value of another type gives an empty string; the library's value() would
// throw on the wrong type.
std::string stringOr(const nlohmann::ordered_json& o, const char* key) {
    const auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace

Screen Screen::read(const nlohmann::ordered_json& dump) {
    Screen s;
    const std::string full = stringOr(dump, "scene");
    // Scenes are registered as "scenes.NAME".
    const auto dot = full.rfind('.');
    // "scenes.scene_map" becomes "scene_map"; a name without a dot is kept whole.
    s.scene = dot == std::string::npos ? full : full.substr(dot + 1);
    s.frame = dump.value("frame", 0LL);
    if (const auto v = dump.find("view"); v != dump.end() && v->is_object()) s.add(*v, -1, true, 1, false);
    if (const auto o = dump.find("overlay"); o != dump.end() && o->is_object()) s.add(*o, -1, true, 1, true);
    return s;
}

void Screen::add(const nlohmann::ordered_json& o, int parent, bool shown, double alpha, bool overlay) {
    Thing t;
    t.parent = parent;
    t.overlay = overlay;
    // Children are only remembered during the pass: they need this thing's index, alpha and
    // visibility, and those fields may come after "children".
    const nlohmann::ordered_json* kids = nullptr;
    bool visible = true;
    double ownAlpha = 1;
    // One pass over the object's fields (a look-up per field would walk them all each time).
    static const std::pair<std::string_view, std::string Thing::*> texts[] = {{"kind", &Thing::kind},
                                                                              {"type", &Thing::type},
                                                                              {"name", &Thing::name},
                                                                              {"file", &Thing::file},
                                                                              {"text", &Thing::text}};
    static const std::pair<std::string_view, double Thing::*> numbers[] = {{"x", &Thing::x},
                                                                           {"y", &Thing::y},
                                                                           {"rotation", &Thing::rotation},
                                                                           {"xScale", &Thing::xScale},
                                                                           {"yScale", &Thing::yScale}};
    // get_ptr gives null for anything but an object, so each caller checks is_object() first.
    for (const auto& [key, v] : *o.get_ptr<const nlohmann::ordered_json::object_t*>()) {
        if (key == "alpha" && v.is_number())
            ownAlpha = v.get<double>();
        else if (key == "isVisible" && v.is_boolean())
            visible = v.get<bool>();
        else if (key == "bounds" && v.is_object())
            t.bounds = boundsOf(v);
        else if (key == "children" && v.is_array())
            kids = &v;
        else if (v.is_string()) {
            for (const auto& [name, field] : texts)
                if (key == name) t.*field = v.get<std::string>();
        } else if (v.is_number()) {
            for (const auto& [name, field] : numbers)
                if (key == name) t.*field = v.get<double>();
        }
    }
    // A child of alpha 0.5 in a group of alpha 0.5 ends up at 0.25.
    t.alpha = alpha * ownAlpha;
    t.shown = shown && visible;
    const int index = static_cast<int>(things.size());
    things.push_back(std::move(t));
    // Copied out because the recursion grows things and may move its elements; a reference held
    // across it could dangle.
    const bool kidsShown = things[index].shown;
    const double kidsAlpha = things[index].alpha;
    if (kids)
        for (const auto& k : *kids)
            if (k.is_object()) add(k, index, kidsShown, kidsAlpha, overlay);
    // Set once the whole subtree is in: a leaf at index 7 gets 8, a group there with two childless
    // children gets 10.
    things[index].end = static_cast<int>(things.size());
}

const Thing* Screen::named(std::string_view name) const {
    for (auto it = things.rbegin(); it != things.rend(); ++it)
        if (it->shown && it->name == name) return &*it;
    return nullptr;
}

const Thing* Screen::image(std::string_view file) const {
    for (auto it = things.rbegin(); it != things.rend(); ++it)
        if (it->shown && it->file == file) return &*it;
    return nullptr;
}

std::vector<const Thing*> Screen::imagesStartingWith(std::string_view prefix) const {
    std::vector<const Thing*> out;
    for (const auto& t : things)
        if (t.shown && t.file.starts_with(prefix)) out.push_back(&t);
    return out;
}

bool Screen::covered(double x, double y) const {
    // Groups don't count themselves, but their children are tested in their own right. Since alpha
    // is the product down the tree, an object inside a fully transparent group covers nothing.
    for (const auto& t : things)
        if (t.overlay && t.shown && t.kind != "group" && t.alpha > 0 && t.bounds.contains(x, y)) return true;
    return false;
}

} // namespace bot

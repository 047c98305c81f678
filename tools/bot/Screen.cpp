#include "Screen.hpp"

namespace bot {

namespace {

Bounds boundsOf(const nlohmann::ordered_json& b) {
    return {b.value("xMin", 0.0), b.value("yMin", 0.0), b.value("xMax", 0.0), b.value("yMax", 0.0)};
}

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
    const nlohmann::ordered_json* kids = nullptr;
    bool visible = true;
    double ownAlpha = 1;
    // One pass over the object's fields (a look-up per field would walk them all each time).
    for (const auto& [key, v] : *o.get_ptr<const nlohmann::ordered_json::object_t*>()) {
        auto text = [&v]() { return v.is_string() ? v.get<std::string>() : std::string(); };
        auto number = [&v]() { return v.is_number() ? v.get<double>() : 0.0; };
        if (key == "kind")
            t.kind = text();
        else if (key == "type")
            t.type = text();
        else if (key == "name")
            t.name = text();
        else if (key == "file")
            t.file = text();
        else if (key == "text")
            t.text = text();
        else if (key == "x")
            t.x = number();
        else if (key == "y")
            t.y = number();
        else if (key == "rotation")
            t.rotation = number();
        else if (key == "xScale")
            t.xScale = number();
        else if (key == "yScale")
            t.yScale = number();
        else if (key == "alpha")
            ownAlpha = number();
        else if (key == "isVisible")
            visible = !v.is_boolean() || v.get<bool>();
        else if (key == "bounds" && v.is_object())
            t.bounds = boundsOf(v);
        else if (key == "children" && v.is_array())
            kids = &v;
    }
    t.alpha = alpha * ownAlpha;
    t.shown = shown && visible;
    const int index = static_cast<int>(things.size());
    things.push_back(std::move(t));
    const bool kidsShown = things[index].shown;
    const double kidsAlpha = things[index].alpha;
    if (kids)
        for (const auto& k : *kids)
            if (k.is_object()) add(k, index, kidsShown, kidsAlpha, overlay);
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
    for (const auto& t : things)
        if (t.overlay && t.shown && t.kind != "group" && t.alpha > 0 && t.bounds.contains(x, y)) return true;
    return false;
}

} // namespace bot

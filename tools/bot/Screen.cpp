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
    t.kind = stringOr(o, "kind");
    t.type = stringOr(o, "type");
    t.name = stringOr(o, "name");
    t.file = stringOr(o, "file");
    t.text = stringOr(o, "text");
    t.x = o.value("x", 0.0);
    t.y = o.value("y", 0.0);
    t.rotation = o.value("rotation", 0.0);
    t.xScale = o.value("xScale", 1.0);
    t.yScale = o.value("yScale", 1.0);
    t.alpha = alpha * o.value("alpha", 1.0);
    if (const auto b = o.find("bounds"); b != o.end() && b->is_object()) t.bounds = boundsOf(*b);
    t.shown = shown && o.value("isVisible", true);
    t.overlay = overlay;
    t.parent = parent;
    const int index = static_cast<int>(things.size());
    things.push_back(std::move(t));
    const bool kidsShown = things[index].shown;
    const double kidsAlpha = things[index].alpha;
    if (const auto kids = o.find("children"); kids != o.end() && kids->is_array())
        for (const auto& k : *kids)
            add(k, index, kidsShown, kidsAlpha, overlay);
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

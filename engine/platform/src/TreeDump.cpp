#include "engine/platform/TreeDump.hpp"

#include "engine/Console.hpp"
#include "engine/Files.hpp"
#include "engine/Runtime.hpp"

#include <fstream>

namespace engine::platform {

namespace {

using Json = nlohmann::ordered_json;

// An object's keys, each written once and in order. They go straight to the end of the key
// vector (the map's own insert would look every key up first), with room made for all of them
// at once: a key vector that grows copies its pairs, values and all.
class Fields {
public:
    explicit Fields(Json& j) : fields_(*j.get_ptr<Json::object_t*>()) { fields_.reserve(16); }
    void put(const char* key, Json value) { fields_.emplace_back(key, std::move(value)); }

private:
    Json::object_t& fields_;
};

Json bounds(const Bounds& b) {
    Json j = Json::object();
    Fields f(j);
    f.put("xMin", b.xMin);
    f.put("yMin", b.yMin);
    f.put("xMax", b.xMax);
    f.put("yMax", b.yMax);
    return j;
}

} // namespace

nlohmann::ordered_json dumpObject(const DisplayObject& o) {
    Json j = Json::object();
    Fields f(j);
    f.put("kind", o.kindName());
    f.put("type", o.type);
    f.put("name", o.name);
    f.put("x", o.x);
    f.put("y", o.y);
    f.put("bounds", bounds(o.contentBounds()));
    f.put("isVisible", o.isVisible);
    f.put("alpha", o.alpha);
    f.put("rotation", o.rotation);
    f.put("xScale", o.xScale);
    f.put("yScale", o.yScale);
    switch (o.kind()) {
    case Kind::Image: {
        const auto& img = static_cast<const Image&>(o);
        f.put("file", img.filename);
        if (img.missing) f.put("missing", true);
        break;
    }
    case Kind::Text: {
        const auto& t = static_cast<const Text&>(o);
        f.put("text", t.text);
        f.put("font", t.font);
        f.put("fontSize", t.fontSize);
        break;
    }
    case Kind::Group: {
        Json kids = Json::array();
        const auto& children = static_cast<const Group&>(o).children();
        kids.get_ptr<Json::array_t*>()->reserve(children.size());
        for (const auto& c : children)
            kids.push_back(dumpObject(*c));
        f.put("children", std::move(kids));
        break;
    }
    case Kind::Rect:
        break;
    }
    return j;
}

nlohmann::ordered_json dumpScene(Runtime& runtime) {
    nlohmann::ordered_json j;
    j["scene"] = runtime.scenes().currentSceneName();
    j["frame"] = runtime.frameCount();
    // Every key goes in before the trees are filled in: the keys live in a vector whose pairs
    // are copied, not moved, when it grows, and a tree copied that way is copied whole.
    j["view"] = nullptr;
    // What is drawn above every scene (ads), when anything is.
    const GroupRef& top = runtime.overlay();
    if (top->numChildren() > 0) j["overlay"] = nullptr;
    if (const Scene* s = runtime.scenes().currentScene(); s && s->view) j["view"] = dumpObject(*s->view);
    if (top->numChildren() > 0) j["overlay"] = dumpObject(*top);
    return j;
}

bool writeSceneDump(Runtime& runtime, const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out) out << dumpScene(runtime).dump(2) << '\n';
    if (!out) {
        console::error("DUMP NOT WRITTEN: " + files::utf8(file));
        return false;
    }
    return true;
}

} // namespace engine::platform

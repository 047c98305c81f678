#include "engine/platform/TreeDump.hpp"

#include "engine/Console.hpp"
#include "engine/Runtime.hpp"

#include <fstream>

namespace engine::platform {

nlohmann::ordered_json dumpObject(const DisplayObject& o) {
    nlohmann::ordered_json j;
    j["kind"] = o.kindName();
    j["type"] = o.type;
    j["name"] = o.name;
    j["x"] = o.x;
    j["y"] = o.y;
    const Bounds b = o.contentBounds();
    j["bounds"] = {{"xMin", b.xMin}, {"yMin", b.yMin}, {"xMax", b.xMax}, {"yMax", b.yMax}};
    j["isVisible"] = o.isVisible;
    j["alpha"] = o.alpha;
    j["rotation"] = o.rotation;
    j["xScale"] = o.xScale;
    j["yScale"] = o.yScale;
    switch (o.kind()) {
    case Kind::Image: {
        const auto& img = static_cast<const Image&>(o);
        j["file"] = img.filename;
        if (img.missing) j["missing"] = true;
        break;
    }
    case Kind::Text: {
        const auto& t = static_cast<const Text&>(o);
        j["text"] = t.text;
        j["font"] = t.font;
        j["fontSize"] = t.fontSize;
        break;
    }
    case Kind::Group: {
        nlohmann::ordered_json kids = nlohmann::ordered_json::array();
        for (const auto& c : static_cast<const Group&>(o).children())
            kids.push_back(dumpObject(*c));
        j["children"] = std::move(kids);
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
    const Scene* s = runtime.scenes().currentScene();
    j["view"] = s && s->view ? dumpObject(*s->view) : nlohmann::ordered_json();
    // What is drawn above every scene (ads), when anything is.
    if (const GroupRef& top = runtime.overlay(); top->numChildren() > 0) j["overlay"] = dumpObject(*top);
    return j;
}

bool writeSceneDump(Runtime& runtime, const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out) out << dumpScene(runtime).dump(2) << '\n';
    if (!out) {
        console::print("DUMP NOT WRITTEN: " + file.string());
        return false;
    }
    return true;
}

} // namespace engine::platform

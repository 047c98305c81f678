#pragma once
// The display tree as JSON, for scripts and tests that look at what a screen holds.
//
// Every object: "kind" (group, image, rect, text), "type", "name", "x", "y", "bounds"
// (content bounds on the stage: xMin, yMin, xMax, yMax), "isVisible", "alpha", "rotation",
// "xScale", "yScale"; images add "file" (and "missing" when drawn as a placeholder), texts
// "text", "font" and "fontSize", groups "children" (bottom first).

#include "engine/DisplayObject.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace engine {
class Runtime;
}

namespace engine::platform {

nlohmann::ordered_json dumpObject(const DisplayObject& o);
// {"scene": current scene's name, "frame": frame count, "view": the scene's view or null}.
nlohmann::ordered_json dumpScene(Runtime& runtime);
bool writeSceneDump(Runtime& runtime, const std::filesystem::path& file);

} // namespace engine::platform

#pragma once
// The layout loader: reads a layout file ("assetData/" + path + ".json" in the resource
// directory) and builds its "display_objects" through the factory, in file order, so file
// order is drawing order. Nothing is cached: every call reads and builds afresh.
//
// A missing or malformed file, an entry without a name or one the factory cannot build writes
// one console line naming the file and the entry; that entry is skipped and the rest is built.

#include "engine/DisplayObject.hpp"
#include "utility/animation.hpp"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>

namespace game::assetManager {

// Built objects by name. An "animation" entry stands here as its group, and the animation
// itself is in `animations` under the same name. Of two entries with one name both are on
// screen and the table keeps the later.
struct AssetTable : std::map<std::string, engine::ObjectRef> {
    std::map<std::string, animation::AnimationRef> animations;

    engine::ObjectRef get(const std::string& name) const {
        auto it = find(name);
        return it == end() ? nullptr : it->second;
    }
    animation::AnimationRef animation(const std::string& name) const {
        auto it = animations.find(name);
        return it == animations.end() ? nullptr : it->second;
    }
};

// The file that holds the layout at this path, relative to the resource directory.
std::string layoutFile(const std::string& path);

// Builds every object of the layout and inserts each into the parent.
AssetTable getAssets(const std::string& path, const engine::GroupRef& parent);

// The first object spec of the layout, unbuilt.
std::optional<nlohmann::json> getSingleData(const std::string& path);

// The animation of the layout's "properties", placed at (x, y); its group goes into the
// parent.
animation::AnimationRef getAnimation(const std::string& path, const engine::GroupRef& parent, double x,
                                     double y);

} // namespace game::assetManager

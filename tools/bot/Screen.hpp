#pragma once
// What the bot sees: one frame's display tree, read from the JSON that the tree dump writes
// (the same document as --dump). Nothing here looks at the game's own state.

#include "engine/Geometry.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace bot {

using engine::Bounds;
using engine::Vec2;

// One display object as the dump shows it.
struct Thing {
    std::string kind, type, name, file, text;
    double x = 0, y = 0; // position in its parent group
    double rotation = 0, xScale = 1, yScale = 1;
    double alpha = 1;     // its own alpha times that of every group above it
    Bounds bounds;        // on the screen, in design units
    bool shown = true;    // it and every group above it are visible
    bool overlay = false; // drawn above the scenes (ads)
    int parent = -1;
    int end = 0; // one past its last descendant in Screen::things

    Vec2 centre() const { return bounds.centre(); }
};

class Screen {
public:
    // The dump of dumpScene(): "scene", "frame", "view" and, when there is one, "overlay".
    static Screen read(const nlohmann::ordered_json& dump);

    std::string scene; // the scene's short name ("scene_map"), empty before the first scene
    long long frame = 0;
    // Every object, depth first, bottom first: the view's tree, then the overlay's.
    std::vector<Thing> things;

    // The top-most shown thing of that name or image file, or nullptr.
    const Thing* named(std::string_view name) const;
    const Thing* image(std::string_view file) const;
    // Shown things whose image file starts with the prefix, bottom first.
    std::vector<const Thing*> imagesStartingWith(std::string_view prefix) const;
    // Shown descendants of things[index] (by index) that pass the test.
    template <class Test> std::vector<const Thing*> within(const Thing& group, Test test) const {
        std::vector<const Thing*> out;
        const auto first = static_cast<size_t>(&group - things.data()) + 1;
        for (size_t i = first; i < static_cast<size_t>(group.end); ++i)
            if (things[i].shown && test(things[i])) out.push_back(&things[i]);
        return out;
    }
    // Whether a shown overlay object lies over the point, so a touch there would not reach
    // the game.
    bool covered(double x, double y) const;
    int indexOf(const Thing& t) const { return static_cast<int>(&t - things.data()); }

private:
    void add(const nlohmann::ordered_json& o, int parent, bool shown, double alpha, bool overlay);
};

} // namespace bot

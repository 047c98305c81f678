/*
 * Reads layout files as JSON and hands their object specs to the factory, or gives one spec back
 * raw. readLayout parses the file and insists on an object at the top; displayObjects narrows that
 * to the list, which getAssets builds in full and getSingleData only peeks into. getAnimation
 * skips the list and builds from "properties" instead. A failure at one of these steps prints its
 * own console line and travels up as an empty table, an empty optional or a null animation, so
 * callers test the result and print nothing more.
 */
#include "utility/assetManager.hpp"

#include "engine/Console.hpp"
#include "main/app.hpp"
#include "utility/factory.hpp"
#include "utility/fileParsing.hpp"

namespace game::assetManager {

namespace {

using Json = nlohmann::json;

std::optional<Json> readLayout(const std::string& path) {
    const std::string file = layoutFile(path);
    // loadData gives the same empty result for a missing, unreadable, oversized or too deeply
    // nested file, so all of them end in this one message.
    auto data = fileParsing::loadData(file, rt().platform().resourceDir());
    if (!data) {
        engine::console::print("LAYOUT NOT LOADED: " + file + " is missing or is not valid JSON");
        return std::nullopt;
    }
    if (!data->is_object()) {
        engine::console::print("LAYOUT NOT LOADED: " + file + " does not hold a JSON object");
        return std::nullopt;
    }
    return data;
}

// The layout's "display_objects", or nothing (with its console line).
std::optional<Json> displayObjects(const std::string& path) {
    auto data = readLayout(path);
    if (!data) return std::nullopt;
    auto it = data->find("display_objects");
    if (it == data->end() || !it->is_array()) {
        engine::console::print("LAYOUT NOT LOADED: " + layoutFile(path) + " has no \"display_objects\" list");
        return std::nullopt;
    }
    return *it;
}

} // namespace

std::string layoutFile(const std::string& path) {
    return "assetData/" + path + ".json";
}

AssetTable getAssets(const std::string& path, const engine::GroupRef& parent) {
    AssetTable table;
    auto specs = displayObjects(path);
    if (!specs) return table;
    for (size_t i = 0; i < specs->size(); ++i) {
        const Json& spec = (*specs)[i];
        // Counted from 1 for the reader of the console: index 0 is reported as "entry 1".
        std::string where = layoutFile(path) + " entry " + std::to_string(i + 1);
        // A non-object entry gets end() here, and the test below stops at is_object() before name
        // is dereferenced.
        auto name = spec.is_object() ? spec.find("name") : spec.end();
        if (!spec.is_object() || name == spec.end() || !name->is_string()) {
            engine::console::print("OBJECT SKIPPED: " + where + ": missing field \"name\"");
            continue;
        }
        const std::string key = name->get<std::string>();
        where += " \"" + key + "\"";
        factory::Created built = factory::createObject(spec, where);
        if (!built) continue;
        if (parent) parent->insert(built.object);
        table[key] = built.object;
        if (built.animation) {
            table.animations[key] = built.animation;
        } else {
            // With duplicate names, an image "a" after an animation "a" replaces the table entry;
            // without the erase, animations would still hand out the earlier one under that name.
            table.animations.erase(key);
        }
    }
    return table;
}

std::optional<Json> getSingleData(const std::string& path) {
    auto specs = displayObjects(path);
    if (!specs) return std::nullopt;
    // front() on an empty array is undefined, so the empty list has to be turned away first.
    if (specs->empty()) {
        engine::console::print("LAYOUT NOT LOADED: " + layoutFile(path) +
                               " has an empty \"display_objects\" list");
        return std::nullopt;
    }
    return specs->front();
}

animation::AnimationRef getAnimation(const std::string& path, const engine::GroupRef& parent, double x,
                                     double y) {
    auto data = readLayout(path);
    if (!data) return nullptr;
    auto it = data->find("properties");
    if (it == data->end() || !it->is_object()) {
        engine::console::print("LAYOUT NOT LOADED: " + layoutFile(path) + " has no \"properties\" object");
        return nullptr;
    }
    // A copy, so that the caller's x and y replace whatever position the layout gives.
    Json spec = *it;
    spec["xPos"] = x;
    spec["yPos"] = y;
    if (!spec.contains("type")) spec["type"] = "animation";
    // The factory fills built.animation only for this type; another one would put an object in the
    // parent and still return null.
    if (spec["type"] != "animation") {
        engine::console::print("OBJECT SKIPPED: " + layoutFile(path) +
                               " \"properties\": not an \"animation\"");
        return nullptr;
    }
    factory::Created built = factory::createObject(spec, layoutFile(path) + " \"properties\"");
    if (!built) return nullptr;
    if (parent) parent->insert(built.object);
    return built.animation;
}

} // namespace game::assetManager

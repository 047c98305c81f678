#pragma once
// Reading and checking object specs (one JSON object each, as the layout files list them),
// and the placement rules that turn their positions into design units.
//
// Specs are checked before anything is built (check()), so the readers can take a missing
// optional field as its default.

#include "engine/DisplayObject.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace game::factory::objectSpec {

using Json = nlohmann::json;

bool has(const Json& spec, const char* key);
// The field as a number / string, or the fallback when it is missing or of another type.
double num(const Json& spec, const char* key, double fallback = 0);
std::optional<double> optNum(const Json& spec, const char* key);
std::string str(const Json& spec, const char* key, const std::string& fallback = {});
// A nested object, or an empty one.
const Json& sub(const Json& spec, const char* key);
// "color" as 3 or 4 numbers (alpha 1 when left out).
std::optional<engine::Color> color(const Json& spec);

// Tints the object with the spec's "color", when it has one.
void applyColor(engine::DisplayObject& o, const Json& spec);

// Why the spec cannot be built, or nothing when it can.
std::optional<std::string> check(const Json& spec);

// Both numbers are fractions of the design space.
engine::Vec2 fractions(double x, double y);
// The image placement rule: an x up to kFractionBound makes both fractions, otherwise units.
engine::Vec2 imagePlacement(double x, double y);
// The layout stretch of rectangle-based types.
void stretch(engine::DisplayObject& o);

} // namespace game::factory::objectSpec

#pragma once
// The object factory: builds display objects from object specs (one JSON object each, as the
// layout files list them), and the text, digit-row and countdown builders scenes call
// directly.
//
// Positions follow one of three rules, fixed per type: the image placement rule ("xPos" at
// most 4: both numbers are fractions of the design space, otherwise units), fractions
// always (texts and the touch nets), or units always. Rectangle-based types get the layout
// stretch (kStretchX by kStretchY), which the layout files are written for.
//
// Touch-driven types turn touches into named events on the bus; the event name is the
// object's "dispatch" field (kept in `props`, read again at every touch so game code may
// change it). Data-driven fields of built objects live in `props`: "filename",
// "originalX", "originalY", "score", "dispatch", "toggleOn", "toggleOff", "minX", "maxX",
// "minY", "maxY", "isFocus", "firstState", "secondState", "onImage", "hitbox", "image",
// "hitboxData", "cloneData".

#include "config/config.hpp"
#include "engine/DisplayObject.hpp"
#include "utility/animation.hpp"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace game::factory {

using Json = nlohmann::json;

inline constexpr double kDesignWidth = config::kContentWidth;
inline constexpr double kDesignHeight = config::kContentHeight;
// The layout stretch of rectangle-based types: the design width over its height, and back.
inline constexpr double kStretchX = kDesignWidth / kDesignHeight;
inline constexpr double kStretchY = kDesignHeight / kDesignWidth;
// Image placement reads "xPos" up to this bound as a fraction of the design space.
inline constexpr double kFractionBound = 4;
// Every digit image of a digit row is drawn at this size.
inline constexpr double kDigitWidth = 61;
inline constexpr double kDigitHeight = 69;
// "forged_number": its digit spacing and the shift of its x position.
inline constexpr double kForgedNumberSpacing = 81;
inline constexpr double kForgedNumberShiftX = 30;
// Opacity of the invisible but touchable rectangles.
inline constexpr double kTouchableAlpha = 0.01;

// A text with a black shadow copy below and to the left. Its colour operation tints only
// the front copy.
class ShadowText : public engine::Group {
public:
    static constexpr double kShadowX = -3, kShadowY = 3;
    engine::TextRef back, front;
    void setFillColor(const engine::Color& c);
    void setFillColor(double r, double g, double b, double a = 1) { setFillColor(engine::Color{r, g, b, a}); }
};
using ShadowTextRef = std::shared_ptr<ShadowText>;

// What createObject builds: the display object that goes into a parent and, for an
// "animation" spec, the animation that owns it (`object` is then its group).
struct Created {
    engine::ObjectRef object;
    animation::AnimationRef animation;
    explicit operator bool() const { return object != nullptr; }
};

// Builds the object that the spec describes and writes "FACTORY CREATE <type>". A spec that
// cannot be built (unknown type, missing or mistyped field) writes one console line naming
// `where` (the layout file and entry; the spec's name when empty) and builds nothing.
Created createObject(const Json& spec, const std::string& where = {});

// The image maker of every image-based type: the image at `file`, shaped by the spec's
// "width", "height", "anchorX"/"anchorY", "xScale"/"yScale", placed by the image placement
// rule, then rotated and tinted. Carries "filename", "originalX" and "originalY".
engine::ImageRef createNewImage(const Json& spec, const std::string& file);

// A text; "main" as font means MAIN_FONT, an empty font the default one. With a width it is a
// wrapping box of width by height, otherwise one line; either way centred on its position.
engine::TextRef newText(const std::string& text, double size, const std::string& font, double width = 0,
                        double height = 0);
// An empty group (type "displayGroup").
engine::GroupRef newGroup();
std::string resolveFont(const std::string& font);

// Two texts, a black one at (-3, +3) under a white one; the group is anchored on the centre
// of its content.
ShadowTextRef forgeShadowText(const std::string& text, const std::string& font, double size);

// One image per character, prefix + character + ".png" at 61 x 69, the last character at
// x = 0 and each earlier one `spacing` further left.
engine::GroupRef forgeDigitsFromString(const std::string& prefix, const std::string& value, double spacing);
engine::GroupRef forgeDigitsFromString(const std::string& prefix, double value, double spacing);

// m:ss as three red texts of size 36: minutes at (0, 0), ":" at (15.36, 0), seconds at
// (46.08, 0). Minutes are not padded.
engine::GroupRef forgeStringCountdownTimer(double ms, const std::string& font);
// The same countdown from digit images: minutes and seconds as digit rows, the colon a
// white text of size 36 halfway between them.
engine::GroupRef forgeDigitsForCountdownTimer(const std::string& prefix, double ms, double spacing);

// The decimal text of a number as the layouts write it: whole numbers without a fraction.
std::string numberText(double value);

} // namespace game::factory

/*
 * Turns JSON specs into display objects and offers the text, digit and countdown builders that
 * scenes also call directly. createObject runs check first, because build reads fields without
 * testing them again; build then picks a branch by type and leaves the types it does not know to
 * interactive::build. Name and type are stamped on the result in one place afterwards. Images and
 * texts are created with a null parent, so inserting the finished object is left to the caller.
 */
#include "utility/factory.hpp"

#include "engine/Console.hpp"
#include "main/app.hpp"
#include "main/globals.hpp"
#include "utility/interactiveObjects.hpp"
#include "utility/objectSpec.hpp"

#include <cmath>
#include <sstream>
#include <utility>

namespace game::factory {

using namespace objectSpec;

namespace {

void copyScore(engine::DisplayObject& o, const Json& spec) {
    // Without a "score" the prop stays unset, so a reader can tell that apart from a score of 0.
    if (auto s = optNum(spec, "score")) o.props["score"] = *s;
}

Created build(const Json& spec, const std::string& type) {
    const double xPos = num(spec, "xPos"), yPos = num(spec, "yPos");
    if (type == "image") {
        auto img = createNewImage(spec, str(spec, "filename"));
        copyScore(*img, spec);
        return {img, nullptr};
    }
    if (type == "text") {
        auto t = newText(str(spec, "text"), num(spec, "size"), str(spec, "font"), num(spec, "width"),
                         num(spec, "height"));
        const engine::Vec2 at = fractions(xPos, yPos);
        t->setPosition(at.x, at.y);
        applyColor(*t, spec);
        return {t, nullptr};
    }
    if (type == "shadow_text") {
        auto s = forgeShadowText(str(spec, "text"), str(spec, "font"), num(spec, "size"));
        const engine::Vec2 at = fractions(xPos, yPos);
        s->setPosition(at.x, at.y);
        if (auto c = color(spec)) s->setFillColor(*c);
        return {s, nullptr};
    }
    if (type == "rect") {
        auto r = interactive::makeRect(spec, {xPos, yPos});
        applyColor(*r, spec);
        if (auto a = optNum(spec, "alpha")) r->alpha = *a;
        if (auto rot = optNum(spec, "rotation")) r->rotation = *rot;
        stretch(*r);
        copyScore(*r, spec);
        return {r, nullptr};
    }
    if (type == "animation") {
        auto a = animation::newAnimation();
        animation::initialize(*a, spec);
        return {a->group, a};
    }
    if (type == "forged_number") {
        // The number goes through the double overload and so through numberText. The last digit
        // sits at the group's origin, so an xPos of 100 draws it at 130 and the earlier digits to
        // its left.
        auto g = forgeDigitsFromString(str(spec, "filename"), num(spec, "number"), kForgedNumberSpacing);
        g->setPosition(xPos + kForgedNumberShiftX, yPos);
        return {g, nullptr};
    }
    return {interactive::build(spec, type), nullptr};
}

} // namespace

void ShadowText::setFillColor(const engine::Color& c) {
    if (front) front->fill = c;
}

std::string resolveFont(const std::string& font) {
    return font == "main" ? MAIN_FONT : font;
}

std::string numberText(double value) {
    // Whole values print without a fraction, 3.0 as "3". The bound keeps the cast well inside long
    // long, where an oversized double would be undefined; infinities and NaN fall through to the
    // stream.
    if (std::isfinite(value) && value == std::floor(value) && std::abs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    std::ostringstream out;
    // Fourteen significant digits hide binary rounding: 0.1 + 0.2 comes out as "0.3". From 1e15
    // on, whole values are written here too, as "1e+15".
    out.precision(14);
    out << value;
    return out.str();
}

Created createObject(const Json& spec, const std::string& where) {
    if (auto problem = check(spec)) {
        const std::string place = !where.empty() ? where : "entry \"" + str(spec, "name") + "\"";
        engine::console::print("OBJECT SKIPPED: " + place + ": " + *problem);
        return {};
    }
    const std::string type = spec["type"].get<std::string>();
    Created c = build(spec, type);
    // interactive::build may come back empty; then there is nothing to name, and no "FACTORY
    // CREATE" line is written.
    if (!c.object) return c;
    c.object->name = str(spec, "name");
    c.object->type = type;
    engine::console::print("FACTORY CREATE " + type);
    return c;
}

engine::ImageRef createNewImage(const Json& spec, const std::string& file) {
    auto img = rt().display().newImage(nullptr, file);
    // Each side falls back to the image's own size, so a spec with only a width keeps the natural
    // height.
    img->setSize(num(spec, "width", img->width()), num(spec, "height", img->height()));
    // anchorX switches the anchor on: anchorY alone changes nothing, and anchorX alone gets 0.5
    // for the other axis. The scale below works the same way, with 1 as its fallback.
    if (auto ax = optNum(spec, "anchorX")) img->setAnchor(*ax, num(spec, "anchorY", 0.5));
    if (auto sx = optNum(spec, "xScale")) img->setScale(*sx, num(spec, "yScale", 1));
    const engine::Vec2 at = imagePlacement(num(spec, "xPos"), num(spec, "yPos"));
    img->setPosition(at.x, at.y);
    // The resolved position is stored, not the spec's numbers, so it can be compared with the
    // object's x and y even when the layout used fractions.
    img->props["originalX"] = at.x;
    img->props["originalY"] = at.y;
    img->props["filename"] = file;
    if (auto r = optNum(spec, "rotation")) img->rotation = *r;
    applyColor(*img, spec);
    return img;
}

engine::TextRef newText(const std::string& text, double size, const std::string& font, double width,
                        double height) {
    // A height without a width is dropped, since only a width makes the text a box.
    return rt().display().newText(nullptr, text, 0, 0, resolveFont(font), size, width > 0 ? width : 0,
                                  width > 0 ? height : 0);
}

engine::GroupRef newGroup() {
    return rt().display().newGroup();
}

ShadowTextRef forgeShadowText(const std::string& text, const std::string& font, double size) {
    auto g = std::make_shared<ShadowText>();
    g->back = newText(text, size, font);
    g->back->setFillColor(0, 0, 0);
    g->back->setPosition(ShadowText::kShadowX, ShadowText::kShadowY);
    g->front = newText(text, size, font);
    g->front->setFillColor(1, 1, 1);
    // The shadow goes in first so that the white copy is drawn over it.
    g->insert(g->back);
    g->insert(g->front);
    g->anchorChildren = true;
    return g;
}

// Reads the string from its end, so the row grows leftwards from x = 0: "305" at spacing 81 puts 5
// at 0, 0 at -81 and 3 at -162. An empty string gives an empty group.
engine::GroupRef forgeDigitsFromString(const std::string& prefix, const std::string& value, double spacing) {
    auto g = newGroup();
    auto& d = rt().display();
    const size_t n = value.size();
    for (size_t k = 1; k <= n; ++k) {
        const char c = value[n - k];
        // The character goes into the file name as it is, so "-5" also asks for an image named
        // prefix + "-.png".
        auto img = d.newImageRect(g, prefix + c + ".png", kDigitWidth, kDigitHeight);
        img->setPosition(-static_cast<double>(k - 1) * spacing, 0);
    }
    return g;
}

engine::GroupRef forgeDigitsFromString(const std::string& prefix, double value, double spacing) {
    return forgeDigitsFromString(prefix, numberText(value), spacing);
}

namespace {

struct Clock {
    std::string minutes, seconds;
};

// Splits milliseconds into texts: 125000 is 125 seconds, so minutes "2" and a rest of 5, padded to
// "05". Nothing is rounded, so 65500 gives "05.5" for the seconds.
Clock clockOf(double ms) {
    const double seconds = ms / 1000;
    const double minutes = std::floor(seconds / 60);
    const double rest = std::fmod(seconds, 60);
    std::string secs = numberText(rest);
    if (rest >= 0 && rest < 10) secs.insert(secs.begin(), '0');
    return {numberText(minutes), std::move(secs)};
}

// Shared by the text countdown and by the colon of the digit-image one.
constexpr double kCountdownSize = 36;

} // namespace

engine::GroupRef forgeStringCountdownTimer(double ms, const std::string& font) {
    const Clock c = clockOf(ms);
    auto g = newGroup();
    const std::pair<std::string, double> parts[] = {
        {c.minutes, 0}, {":", 0.02 * kDesignWidth}, {c.seconds, 0.06 * kDesignWidth}};
    for (const auto& [text, x] : parts) {
        auto t = newText(text, kCountdownSize, font);
        t->setFillColor(1, 0, 0);
        t->setPosition(x, 0);
        g->insert(t);
    }
    return g;
}

engine::GroupRef forgeDigitsForCountdownTimer(const std::string& prefix, double ms, double spacing) {
    const Clock c = clockOf(ms);
    auto g = newGroup();
    // Minutes end at x = 0; the seconds start one and a half spacings further right, and the
    // colon sits in the gap between them.
    auto minutes = forgeDigitsFromString(prefix, c.minutes, spacing);
    auto colon = newText(":", kCountdownSize, "");
    colon->setFillColor(1, 1, 1);
    colon->setPosition(0.75 * spacing, 0);
    auto seconds = forgeDigitsFromString(prefix, c.seconds, spacing);
    // A digit row ends at its origin, so it is moved right by all but one of its characters to
    // make its first digit land at 1.5 spacings. For "05" at spacing 40 the group goes to 100,
    // with 0 at 60 and 5 at 100. The size is at least 1 because numberText never returns an empty
    // string.
    seconds->setPosition(1.5 * spacing + static_cast<double>(c.seconds.size() - 1) * spacing, 0);
    g->insert(minutes);
    g->insert(colon);
    g->insert(seconds);
    return g;
}

} // namespace game::factory

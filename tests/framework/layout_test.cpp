/*
 * Builds layouts from JSON files through assetManager and factory and checks what lands in the
 * display tree. Most tests make a new parent group, hand it to getAssets with a layout path, then
 * look objects up by name in the returned table and compare them with the parent's children.
 * Others call the factory directly for digit rows, countdowns and shadow texts, and some then
 * check that a layout entry gives the same thing. The expected coordinates rest on a content area
 * 768 wide and 1136 high, with y growing downwards.
 */
#include "frameworkFixture.hpp"

#include "utility/assetManager.hpp"
#include "utility/factory.hpp"

#include <cmath>

using namespace game;
using fw_test::Framework;

namespace {

// Gives the image files in child order, which is also drawing order. The cast is unchecked, so
// each child must be an engine::Image; a text or nested group here would be undefined behaviour.
std::vector<std::string> childFiles(const engine::GroupRef& g) {
    std::vector<std::string> out;
    for (const auto& c : g->children())
        out.push_back(static_cast<const engine::Image&>(*c).filename);
    return out;
}

// The cast is unchecked here too: pass only a non-null object known to be a text.
std::string textOf(const engine::ObjectRef& o) {
    return static_cast<const engine::Text&>(*o).text;
}

} // namespace

class Layout : public Framework {};

TEST_F(Layout, EachTypeFollowsItsPositionRule) {
    auto parent = newParent();
    auto a = assetManager::getAssets("layout/positions", parent);
    struct Case {
        const char* name;
        double x, y;
    };
    // A fraction is multiplied by 768 across and 1136 down, so 0.5 and 0.25 give 384 and 284, and
    // the bound itself gives 4 * 768 = 3072. For img_x_decides, an xPos of 0.5 makes yPos a
    // fraction as well: 300 * 1136 = 340800. An xPos of 2 becomes 1536 for a text, stays 2 for a
    // rectangle and becomes 2 + 30 = 32 for a number.
    const Case cases[] = {
        {"img_fraction", 384, 284},     // fractions below the bound
        {"img_bound", 3072, 0},         // the bound is 4, inclusive
        {"img_units", 4.5, 300},        // above it: units
        {"img_x_decides", 384, 340800}, // only xPos chooses the rule
        {"text", 1536, 568},            // texts always read fractions
        {"shadow", 1536, 113.6},
        {"touch_net", 384, 568},
        {"faded_net", 192, 1136},
        {"rect", 2, 3}, // rectangle types always read units
        {"input_net", 2, 3},
        {"rect_button", 2, 3},
        {"push", 2, 3},
        {"anim", 2, 3},
        {"number", 32, 3}, // plus 30
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto o = a.get(c.name);
        // Ends the test on a missing name, which is why the loops below can dereference a.get(n)
        // without a check.
        ASSERT_TRUE(o);
        EXPECT_NEAR(o->x, c.x, 1e-9);
        EXPECT_NEAR(o->y, c.y, 1e-9);
        EXPECT_EQ(o->name, c.name);
    }
    // Only the rectangle-based types are stretched.
    for (const char* n : {"rect", "input_net", "rect_button", "push"}) {
        // The two factors are inverses, about 0.676 across and 1.479 down, so a stretched square
        // shows taller than it is wide.
        EXPECT_NEAR(a.get(n)->xScale, 768.0 / 1136, 1e-12) << n;
        EXPECT_NEAR(a.get(n)->yScale, 1136.0 / 768, 1e-12) << n;
    }
    for (const char* n : {"img_units", "text", "shadow", "touch_net", "faded_net", "anim", "number"}) {
        EXPECT_EQ(a.get(n)->xScale, 1) << n;
        EXPECT_EQ(a.get(n)->yScale, 1) << n;
    }
    // The shadow, animation and number entries are groups, and each counts as one child here
    // because its parts sit inside its own group.
    EXPECT_EQ(parent->numChildren(), std::size(cases));
}

TEST_F(Layout, StretchAndImageMakerShapeWhatShows) {
    auto parent = newParent();
    auto pos = assetManager::getAssets("layout/positions", parent);
    const engine::Bounds r = pos.get("rect")->contentBounds();
    // Content bounds include the scale: a side of 100 shows as 100 * 768 / 1136 = 67.6056 across
    // and 100 * 1136 / 768 = 147.9167 down.
    EXPECT_NEAR(r.width(), 67.6056, 1e-3);
    EXPECT_NEAR(r.height(), 147.9167, 1e-3);

    auto a = assetManager::getAssets("layout/images", parent);
    const engine::Bounds sized = a.get("sized")->contentBounds();
    EXPECT_DOUBLE_EQ(sized.width(), 100);
    EXPECT_DOUBLE_EQ(sized.height(), 100);
    // A width alone keeps the image's own height.
    EXPECT_DOUBLE_EQ(a.get("width_only")->width(), 90);
    EXPECT_DOUBLE_EQ(a.get("width_only")->height(), 20);

    // Sized to 100 x 50, scaled by 2 x 3 from that size, anchored at its top left corner, then
    // turned 90 degrees clockwise about that corner: it hangs down-left of (10, 20).
    auto shaped = a.get("shaped");
    // width() leaves the scale out, so it stays 100 while xScale is 2.
    EXPECT_DOUBLE_EQ(shaped->width(), 100);
    EXPECT_DOUBLE_EQ(shaped->xScale, 2);
    EXPECT_DOUBLE_EQ(shaped->yScale, 3);
    const engine::Bounds s = shaped->contentBounds();
    // Scaled, the image is 200 by 150. The quarter turn lays its height out to the left and its
    // width downwards, so x runs from -140 to 10 and y from 20 to 220.
    EXPECT_NEAR(s.xMin, 10 - 150, 1e-9);
    EXPECT_NEAR(s.xMax, 10, 1e-9);
    EXPECT_NEAR(s.yMin, 20, 1e-9);
    EXPECT_NEAR(s.yMax, 20 + 200, 1e-9);
    EXPECT_EQ(shaped->fill, (engine::Color{0.5, 0.25, 1, 1}));
    // The stored original position is that of the anchor corner, (10, 20), not the left edge of
    // the turned bounds at -140.
    EXPECT_EQ(shaped->props["originalX"].asNumber(), 10);
    EXPECT_EQ(shaped->props["originalY"].asNumber(), 20);
    EXPECT_EQ(shaped->props["filename"].asString(), "img/box.png");
    EXPECT_EQ(shaped->props["score"].asNumber(), 7);
    EXPECT_EQ(shaped->type, "image");

    auto rect = a.get("scored_rect");
    EXPECT_EQ(rect->props["score"].asNumber(), 25);
    EXPECT_EQ(rect->fill, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(rect->alpha, 0.5);
    EXPECT_EQ(rect->rotation, 30);
}

// Four entries share two names. The parent keeps all four objects, while the table holds one
// object per name, the last one built.
TEST_F(Layout, TableKeepsTheLaterOfTwoNamesWhileBothShow) {
    auto parent = newParent();
    engine::console::Capture cap;
    auto a = assetManager::getAssets("layout/duplicates", parent);
    ASSERT_EQ(parent->numChildren(), 4u);
    EXPECT_EQ(a.size(), 2u);
    EXPECT_EQ(a.get("same")->x, 500);
    // Compares pointers, so this proves which object the table holds. The earlier "same", child 0,
    // can then be reached only through the parent.
    EXPECT_EQ(a.get("same"), parent->child(2));
    EXPECT_EQ(parent->child(0)->name, "same");
    // An animation entry stands as its group, with its animation beside it, until a later
    // entry takes the name.
    EXPECT_EQ(parent->child(1)->kind(), engine::Kind::Group);
    EXPECT_EQ(a.get("coin")->kind(), engine::Kind::Image);
    // Taking over a name must also drop the animation stored under it, or "coin" would pair an
    // image with the animation of another object.
    EXPECT_EQ(a.animation("coin"), nullptr);
    // Two images called "same" and one called "coin", plus the animation, make up the four
    // children, so a replaced entry is still created in full.
    EXPECT_EQ(cap.count("FACTORY CREATE image"), 3u);
    EXPECT_EQ(cap.count("FACTORY CREATE animation"), 1u);
}

TEST_F(Layout, AnimationEntriesAndSingleDataAndProperties) {
    auto parent = newParent();
    auto pos = assetManager::getAssets("layout/positions", parent);
    auto anim = pos.animation("anim");
    ASSERT_TRUE(anim);
    // The table's object and the animation's group are one and the same, so moving either moves
    // what is shown.
    EXPECT_EQ(anim->group, pos.get("anim"));
    EXPECT_EQ(anim->group->parent(), parent);

    auto first = assetManager::getSingleData("layout/animation");
    ASSERT_TRUE(first);
    EXPECT_EQ((*first)["name"], "first");
    (*first)["xPos"] = 700; // the caller may change it before building
    // No parent is passed, so the object comes back outside any group and the caller has to insert
    // it.
    auto built = factory::createObject(*first);
    ASSERT_TRUE(built);
    EXPECT_EQ(built.object->x, 700);
    EXPECT_EQ(built.object->parent(), nullptr);

    auto lights = assetManager::getAssets("layout/animation", parent);
    // The file's "lights" animation is not part of the table that getAssets returns; getAnimation
    // is the way to reach it.
    EXPECT_FALSE(lights.count("lights"));
    auto a = assetManager::getAnimation("layout/animation", parent, 120, 340);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->name, "lights");
    EXPECT_EQ(a->numFrames, 4);
    EXPECT_EQ(a->group->parent(), parent);
    // The position arguments arrive on the group unchanged, as content units.
    EXPECT_EQ(a->group->x, 120);
    EXPECT_EQ(a->group->y, 340);
    // Anchored on its content: the frames' centre is at the group's position.
    EXPECT_NEAR(a->group->contentBounds().centre().x, 120, 1e-9);
}

TEST_F(Layout, BadInputSkipsTheEntryWithOneLineAndBuildsTheRest) {
    auto parent = newParent();
    engine::console::Capture cap;
    auto a = assetManager::getAssets("bad/entries", parent);
    EXPECT_EQ(parent->numChildren(), 2u);
    EXPECT_TRUE(a.get("first"));
    EXPECT_TRUE(a.get("last"));
    EXPECT_EQ(a.size(), 2u);
    // The capture may hold other console lines as well, so only those that begin with the skip
    // message are kept; rfind with position 0 matches nowhere but at the start.
    std::vector<std::string> skipped;
    for (const auto& l : cap.lines())
        if (l.rfind("OBJECT SKIPPED", 0) == 0) skipped.push_back(l);
    // Must be an ASSERT, since the checks below index into skipped.
    ASSERT_EQ(skipped.size(), 10u);
    for (size_t i = 0; i < skipped.size(); ++i) {
        // The bad entries are numbered without a gap from 2, in file order: skipped[0] names entry
        // 2, skipped[1] entry 3 and skipped[9] entry 11.
        EXPECT_NE(skipped[i].find("assetData/bad/entries.json entry " + std::to_string(i + 2)),
                  std::string::npos)
            << skipped[i];
    }
    EXPECT_NE(skipped[1].find("unknown type \"sparkle\""), std::string::npos);
    EXPECT_NE(skipped[2].find("\"no_file\": missing field \"filename\""), std::string::npos);
    EXPECT_NE(skipped[3].find("\"size\" is not a number"), std::string::npos);
    EXPECT_NE(skipped[5].find("clone"), std::string::npos);
    EXPECT_NE(skipped[6].find("bounce"), std::string::npos);

    // Here the whole file is unusable. The table comes back empty and the single data false, and
    // the parent gains nothing, as the last check of the test confirms.
    for (const char* path : {"bad/malformed", "bad/missing", "bad/no_list"}) {
        cap.clear();
        EXPECT_TRUE(assetManager::getAssets(path, parent).empty()) << path;
        EXPECT_FALSE(assetManager::getSingleData(path)) << path;
        ASSERT_EQ(cap.lines().size(), 2u) << path;
        EXPECT_NE(cap.lines()[0].find(std::string("assetData/") + path + ".json"), std::string::npos);
    }
    cap.clear();
    // This layout does hold an animation, but as an entry of its object list, and getAnimation
    // does not pick it up from there.
    EXPECT_EQ(assetManager::getAnimation("layout/positions", parent, 0, 0), nullptr);
    EXPECT_EQ(cap.lines().size(), 1u);
    EXPECT_EQ(parent->numChildren(), 2u);
}

// Child 0 is the last character and sits at x 0; each earlier character goes one spacing further
// left. "305" with spacing 81 gives 5, 0, 3 at 0, -81, -162.
TEST_F(Layout, DigitRowsGrowLeftFromTheLastCharacter) {
    auto row = factory::forgeDigitsFromString("digits/d", 305, 81);
    EXPECT_EQ(childFiles(row), (std::vector<std::string>{"digits/d5.png", "digits/d0.png", "digits/d3.png"}));
    const double xs[] = {0, -81, -162};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(row->child(i)->x, xs[i]);
        EXPECT_EQ(row->child(i)->y, 0);
        // The digits are 61 wide on a step of 81, which leaves 20 units between neighbours.
        EXPECT_EQ(row->child(i)->width(), 61);
        EXPECT_EQ(row->child(i)->height(), 69);
    }
    // A layout's number entry builds the same kind of row. The offsets of its digits are relative
    // to the group, so the group's own x of 32 does not show in them.
    auto number = assetManager::getAssets("layout/positions", newParent()).get("number");
    auto g = std::static_pointer_cast<engine::Group>(number);
    EXPECT_EQ(childFiles(g), (std::vector<std::string>{"digits/d5.png", "digits/d0.png", "digits/d3.png"}));
    EXPECT_EQ(g->child(2)->x, -162);
}

// Milliseconds are split into whole minutes and remaining seconds. Only the seconds are padded to
// two digits: 65000 ms is 65 s, shown as "1" and "05".
TEST_F(Layout, CountdownTexts) {
    struct Case {
        double ms;
        const char* minutes;
        const char* seconds;
    };
    for (const Case& c : {Case{120000, "2", "00"}, Case{9000, "0", "09"}, Case{65000, "1", "05"},
                          Case{600000, "10", "00"}, Case{59000, "0", "59"}}) {
        SCOPED_TRACE(c.ms);
        auto g = factory::forgeStringCountdownTimer(c.ms, DIGITAL_FONT);
        ASSERT_EQ(g->numChildren(), 3u);
        EXPECT_EQ(textOf(g->child(0)), c.minutes);
        EXPECT_EQ(textOf(g->child(1)), ":");
        EXPECT_EQ(textOf(g->child(2)), c.seconds);
        // The offsets equal 0.02 and 0.06 of the width 768. With anchorX at 0.5 they place the
        // centre of each text, not its left edge.
        const double xs[] = {0, 15.36, 46.08};
        for (size_t i = 0; i < 3; ++i) {
            const auto& t = static_cast<const engine::Text&>(*g->child(i));
            EXPECT_NEAR(t.x, xs[i], 1e-9);
            EXPECT_EQ(t.fontSize, 36);
            EXPECT_EQ(t.font, DIGITAL_FONT);
            EXPECT_EQ(t.fill, (engine::Color{1, 0, 0, 1}));
            EXPECT_EQ(t.anchorX, 0.5);
        }
    }
    // From digit images: minutes and seconds as rows, the colon a white text between them.
    auto d = factory::forgeDigitsForCountdownTimer("digits/d", 65000, 81);
    ASSERT_EQ(d->numChildren(), 3u);
    // Each row again starts with its last digit, so the seconds "05" list d5 before d0.
    auto minutes = std::static_pointer_cast<engine::Group>(d->child(0));
    auto seconds = std::static_pointer_cast<engine::Group>(d->child(2));
    EXPECT_EQ(childFiles(minutes), (std::vector<std::string>{"digits/d1.png"}));
    EXPECT_EQ(childFiles(seconds), (std::vector<std::string>{"digits/d5.png", "digits/d0.png"}));
    const auto& colon = static_cast<const engine::Text&>(*d->child(1));
    EXPECT_EQ(colon.text, ":");
    EXPECT_EQ(colon.fill, (engine::Color{1, 1, 1, 1}));
    // A row grows left from its last digit, so its x does not tell where it begins. The bounds do,
    // and they show that neither row reaches the colon's centre.
    const engine::Bounds mb = minutes->contentBounds(), sb = seconds->contentBounds();
    EXPECT_LT(mb.xMax, colon.x);
    EXPECT_LT(colon.x, sb.xMin);
}

TEST_F(Layout, ShadowTextTintsOnlyItsFrontCopy) {
    auto s = factory::forgeShadowText("Spin the wheel!", "main", 48);
    ASSERT_EQ(s->numChildren(), 2u);
    EXPECT_EQ(s->child(0), s->back); // drawn first, so the front covers it
    // The back copy lies 3 units left of the front and 3 below it.
    EXPECT_EQ(s->back->x, -3);
    EXPECT_EQ(s->back->y, 3);
    EXPECT_EQ(s->front->x, 0);
    // "main" is a short name that the factory turns into a font file; newText further down keeps
    // "other.ttf" as given.
    EXPECT_EQ(s->back->font, "CartoonistKooky.otf");
    EXPECT_EQ(s->back->fill, (engine::Color{0, 0, 0, 1}));
    EXPECT_EQ(s->front->fill, (engine::Color{1, 1, 1, 1}));
    s->setPosition(384, 945);
    // The position is the centre of both copies together. Centred on the front alone, the shifted
    // back would move the middle of the bounds off (384, 945).
    EXPECT_NEAR(s->contentBounds().centre().x, 384, 1e-9);
    EXPECT_NEAR(s->contentBounds().centre().y, 945, 1e-9);
    // No alpha is given, and the front ends up with 1.
    s->setFillColor(1, 0.5, 0);
    EXPECT_EQ(s->front->fill, (engine::Color{1, 0.5, 0, 1}));
    EXPECT_EQ(s->back->fill, (engine::Color{0, 0, 0, 1}));

    auto fromLayout = assetManager::getAssets("layout/positions", newParent()).get("shadow");
    // The checked cast gives null unless the entry really is a ShadowText, so the ASSERT also
    // proves its type.
    auto shadow = std::dynamic_pointer_cast<factory::ShadowText>(fromLayout);
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->type, "shadow_text");
    EXPECT_EQ(shadow->front->fill, (engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(shadow->back->fill, (engine::Color{0, 0, 0, 1}));
    EXPECT_EQ(shadow->front->font, ""); // no font: the default one

    auto text = factory::newText("wrapped", 20, "other.ttf", 200, 80);
    EXPECT_EQ(text->font, "other.ttf");
    EXPECT_EQ(text->boxWidth, 200);
    EXPECT_EQ(text->boxHeight, 80);
    EXPECT_EQ(factory::newGroup()->type, "displayGroup");
}

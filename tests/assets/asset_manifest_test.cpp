// Checks that the build's pictures and the layout files provide what the game code relies on:
// every named picture exists at its drawn size, and each layout holds the objects, types and
// events its screen reaches for, placed so that they line up with the art.
#include "config/adPromo.hpp"
#include "config/coinrollGeometry.hpp"
#include "config/pinballGeometry.hpp"
#include "config/plinkoGeometry.hpp"
#include "config/sharedGeometry.hpp"
#include "config/wheelGeometry.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace geo = game::geometry;
using nlohmann::json;

// Both roots come from macros the build must define. Picture names such as
// "assets/images/buttons/win.png" are joined to the first, and layout paths such as "menu/map",
// with ".json" added by loadLayout(), to the second.
const fs::path kResources = PEA_TEST_RESOURCES;
const fs::path kLayouts = PEA_ASSETDATA_DIR;

// Stored pixels, hence whole numbers. Drawn sizes are kept as doubles instead, because a picture
// may be drawn at half units.
struct PixelSize {
    int width;
    int height;
};

// Width and height from a PNG's IHDR chunk, or nothing if the file is missing or no PNG.
std::optional<PixelSize> pngSize(const fs::path& file) {
    // Binary mode matters: the signature holds a carriage return, line feeds and 0x1a, which a
    // text-mode stream may translate or take as the end of the file on Windows.
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 24> head{};
    // The 24 bytes are the 8-byte signature, then the first chunk's length, type, width and height
    // at 4 bytes each. A file that did not open or is shorter than that fails this one read, so
    // both cases end here.
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
    const std::array<unsigned char, 8> magic{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(magic.begin(), magic.end(), head.begin())) return std::nullopt;
    // Bytes 8 to 11 hold the chunk's length and are skipped; the type starts at 12. The width and
    // height offsets below hold only for an IHDR chunk.
    if (std::string(head.begin() + 12, head.begin() + 16) != "IHDR") return std::nullopt;
    // PNG stores its numbers with the highest byte first. Each byte is widened to 32 unsigned bits
    // before it is shifted, so a high byte of 0x80 or more does not overflow a signed int. The
    // bytes 00 00 02 EE give 2 * 256 + 238 = 750.
    auto be32 = [&](int at) {
        return static_cast<int>((std::uint32_t{head[at]} << 24) | (std::uint32_t{head[at + 1]} << 16) |
                                (std::uint32_t{head[at + 2]} << 8) | std::uint32_t{head[at + 3]});
    };
    return PixelSize{be32(16), be32(20)};
}

// A picture drawn at w x h units may be stored at that size or at a whole multiple of it.
bool fitsDrawnSize(PixelSize px, double w, double h) {
    // Width and height must match at the same multiple, so a picture stretched in one direction
    // fails. A drawn size of 450.5 x 123.5 cannot be met at k = 1, since pixels are whole, but 901
    // x 247 fits at k = 2. Multiples above 4 are refused.
    for (int k = 1; k <= 4; ++k) {
        if (std::fabs(px.width - w * k) < 1e-6 && std::fabs(px.height - h * k) < 1e-6) return true;
    }
    return false;
}

// A picture's path under kResources and the size in design units at which it is drawn, which need
// not be its pixel size.
struct Named {
    std::string path;
    double width;
    double height;
};

// The list is kept by hand, apart from the entries built from shared constants. A picture that
// code names directly is covered by the size test below only once it has a line here, with the
// size it is drawn at.
std::vector<Named> namedPictures() {
    std::vector<Named> v;
    // The files are numbered from 1, so raising kMapBackgroundCount makes the test ask for the
    // next mapN_dots.png.
    for (int k = 1; k <= geo::kMapBackgroundCount; ++k)
        v.push_back({"assets/images/background/map" + std::to_string(k) + "_dots.png", 768, 1136});
    v.push_back({"assets/images/background/player_icon2.png", 90, 90});
    v.push_back({"assets/images/background/galleryframe.png", 750, 987});
    v.push_back({"assets/images/buttons/pageleft.png", 328, 316});
    v.push_back({"assets/images/buttons/pageright.png", 328, 316});
    v.push_back({"assets/images/buttons/demo_button.png", 260, 200});
    v.push_back({"assets/images/buttons/popupframe.png", 750, 754});
    v.push_back({"assets/images/buttons/confetti.png", 750, 754});
    v.push_back({"assets/images/buttons/sound_off.png", 130, 130});
    v.push_back({"assets/images/buttons/win.png", 224, 110});
    v.push_back({"assets/images/buttons/quit.png", 224, 110});
    v.push_back({"assets/images/buttons/pause.png", 434, 170});
    v.push_back({"assets/images/buttons/lose.png", 450.5, 123.5});
    v.push_back({"assets/images/buttons/resume.png", 224, 110});
    v.push_back({"assets/images/buttons/restart.png", 224, 110});
    // The kind is itself the start of the file name, so a kind added to kEggKinds needs three
    // files: the full egg and two foil pieces, each with its own size. The chocolate egg after the
    // loop has a different set of pieces and is listed separately.
    for (auto kind : geo::kEggKinds) {
        const std::string base = "assets/images/eggs/" + std::string(kind);
        v.push_back({base + "_full.png", 357, 455});
        v.push_back({base + "_foil1.png", 357, 407});
        v.push_back({base + "_foil2.png", 438, 232});
    }
    v.push_back({"assets/images/eggs/egg_chocolate_full.png", 357, 455});
    v.push_back({"assets/images/eggs/egg_chocolate1.png", 500, 500});
    v.push_back({"assets/images/eggs/egg_chocolate2.png", 209, 264});
    v.push_back({"assets/images/eggs/egg_chocolate3.png", 232, 265});
    // These three take both path and size from the constants in adPromo, so a change there is
    // checked against the stored files without touching this list.
    v.push_back({game::adPromo::kBannerImage, game::adPromo::kBannerWidth, game::adPromo::kBannerHeight});
    v.push_back({game::adPromo::kInterstitialImage, game::adPromo::kCardWidth, game::adPromo::kCardHeight});
    v.push_back({game::adPromo::kCloseImage, game::adPromo::kCloseSize, game::adPromo::kCloseSize});
    v.push_back({"assets/images/pinball/pinball_ball.png", 30, 30});
    return v;
}

TEST(Pictures, EveryNamedPictureExistsAtItsDrawnSize) {
    for (const auto& p : namedPictures()) {
        SCOPED_TRACE(p.path);
        const auto px = pngSize(kResources / p.path);
        // ASSERT leaves the whole test at the first picture that cannot be read, because px is
        // dereferenced next. A wrong size is an EXPECT, so one run can report several of those.
        ASSERT_TRUE(px.has_value()) << "missing or not a PNG";
        EXPECT_TRUE(fitsDrawnSize(*px, p.width, p.height))
            << px->width << "x" << px->height << " for " << p.width << "x" << p.height;
    }
}

// The claw machine sizes its eggs from the picture itself, so the picture must be exactly the size
// at which the popups draw it.
TEST(Pictures, ClawEggsAreStoredAtTheirDrawnSize) {
    for (auto kind : geo::kEggKinds) {
        const auto px = pngSize(kResources / ("assets/images/eggs/" + std::string(kind) + "_full.png"));
        ASSERT_TRUE(px.has_value()) << kind;
        // Plain equality instead of fitsDrawnSize(): a picture stored at twice the size would pass
        // there, but the machine would then show the egg twice as large.
        EXPECT_EQ(px->width, geo::kEggFullSize.width) << kind;
        EXPECT_EQ(px->height, geo::kEggFullSize.height) << kind;
    }
}

TEST(Pictures, EveryPrizeHasAnAwardedPictureAndABlankOfOneSquareSize) {
    // Holds the size of the first picture read. As each picture must be square and as wide as this
    // one, all 196 (98 prizes, two folders) end up with the same size.
    std::optional<PixelSize> first;
    for (int n = 1; n <= 98; ++n) {
        for (const char* folder : {"awarded", "blank"}) {
            const std::string path =
                std::string("assets/images/gallery/") + folder + "/prize" + std::to_string(n) + ".png";
            SCOPED_TRACE(path);
            const auto px = pngSize(kResources / path);
            ASSERT_TRUE(px.has_value());
            EXPECT_EQ(px->width, px->height);
            if (!first) first = px;
            EXPECT_EQ(px->width, first->width);
        }
    }
    // Prize numbers stop at 98 and carry no leading zero. When prizes are added, the loop bound
    // above and this name have to move together.
    EXPECT_FALSE(fs::exists(kResources / "assets/images/gallery/awarded/prize99.png"));
    EXPECT_FALSE(fs::exists(kResources / "assets/images/gallery/awarded/prize01.png"));
}

// ---- layout files -----------------------------------------------------------------------------

json loadLayout(const std::string& path) {
    std::ifstream in(kLayouts / (path + ".json"));
    // With exceptions turned off, bad JSON comes back as a discarded value. A missing file does
    // too, because empty input is not valid JSON. Tests therefore assert that is_discarded() is
    // false before they look inside.
    return json::parse(in, nullptr, false);
}

// The result points into the layout passed in, so that layout must outlive it. It is nullptr when
// no object has the name; an object without a name counts as having an empty one.
const json* byName(const json& layout, const std::string& name) {
    const json* found = nullptr;
    for (const auto& spec : layout["display_objects"])
        if (spec.value("name", "") == name) found = &spec; // the later of two namesakes wins
    return found;
}

// Returns the senders in file order, again as pointers into the layout. Handing back the whole
// list lets a test insist on exactly one sender, so that a second button sending the same event is
// caught as well as a missing one.
std::vector<const json*> byEvent(const json& layout, const std::string& event) {
    std::vector<const json*> v;
    for (const auto& spec : layout["display_objects"])
        if (spec.value("dispatch", "") == event) v.push_back(&spec);
    return v;
}

// The types a test accepts as the sender of a button event. Draggable types can dispatch too but
// are deliberately not counted, so the field test names draggable_constrained separately.
bool isButtonType(const std::string& t) {
    return t == "one_state_button" || t == "rect_one_state_button" || t == "two_state_button" ||
           t == "toggle_button";
}

// Types drawn from a picture file. The list overlaps isButtonType(): one_state_button and
// toggle_button are in both, while two_state_button and rect_one_state_button are buttons without
// a picture.
bool isImageType(const std::string& t) {
    return t == "image" || t == "one_state_button" || t == "toggle_button" || t == "input_net_image" ||
           t == "draggable_constrained" || t == "draggable" || t == "draggable_spawner" ||
           t == "hitbox_object";
}

// The layouts that go through the two general tests below; coin_anim and pinball are loaded by
// tests of their own. The array size is written out: one path too many does not compile, and one
// too few would leave a null pointer in the loop, so change the 7 along with the list.
const std::array<const char*, 7> kLayoutPaths{"menu/menu",        "menu/map",   "gameplay/claw",
                                              "gameplay/machine", "game/wheel", "game/coinroll",
                                              "game/plinko"};

TEST(Layouts, AreWellFormedAndEveryObjectHasTheFieldsItsTypeNeeds) {
    for (const char* path : kLayoutPaths) {
        SCOPED_TRACE(path);
        const json layout = loadLayout(path);
        // Indexing a discarded value is not possible, so the test stops here, and layouts later in
        // the list are not looked at in that run.
        ASSERT_FALSE(layout.is_discarded());
        ASSERT_TRUE(layout.contains("display_objects") && layout["display_objects"].is_array());
        std::vector<std::string> names;
        for (const auto& spec : layout["display_objects"]) {
            const std::string type = spec.value("type", "");
            const std::string name = spec.value("name", "");
            SCOPED_TRACE(name);
            EXPECT_FALSE(type.empty());
            EXPECT_FALSE(name.empty());
            EXPECT_TRUE(spec.contains("xPos") && spec.contains("yPos"));
            names.push_back(name);
            // This has to come before the image branch. A toggle button is also an image type, but
            // it names two pictures and needs no "filename".
            if (type == "toggle_button") {
                EXPECT_TRUE(spec.contains("toggleOn") && spec.contains("toggleOff"));
            } else if (isImageType(type)) {
                EXPECT_TRUE(spec.contains("filename"));
            } else if (type == "rect") {
                EXPECT_TRUE(spec.contains("width") && spec.contains("height"));
            }
            // Checked apart from the chain above because the needs add up: a one_state_button must
            // have both a "filename" and a "dispatch".
            if (isButtonType(type) || type == "draggable_constrained") {
                EXPECT_TRUE(spec.contains("dispatch"));
            }
        }
        // Sorting brings equal names side by side, which is where adjacent_find looks. Names must
        // be unique because byName() returns just one of two namesakes, and the other would escape
        // the tests that look objects up by name.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "two objects share a name";
    }
}

// Every picture a layout names exists, at the size the layout draws it (or a multiple).
TEST(Layouts, PicturesTheyNameExistAtTheSizeTheyAreDrawn) {
    for (const char* path : kLayoutPaths) {
        const json layout = loadLayout(path);
        for (const auto& spec : layout["display_objects"]) {
            // An animation names a prefix: its frames are the prefix, 1 to "frames", and ".png".
            if (spec.value("type", "") == "animation") {
                // Frames count from 1: a prefix p with 3 frames asks for p1.png, p2.png and
                // p3.png. Without a "frames" field the count is 0 and no file is asked for.
                for (int i = 1; i <= spec.value("frames", 0); ++i) {
                    const std::string file = spec.value("filename", "") + std::to_string(i) + ".png";
                    SCOPED_TRACE(std::string(path) + ": " + file);
                    const auto px = pngSize(kResources / file);
                    ASSERT_TRUE(px.has_value()) << "missing frame";
                    EXPECT_TRUE(fitsDrawnSize(*px, spec["width"], spec["height"]));
                }
                // The prefix is not itself a file, so an animation must not fall through to the
                // plain picture check.
                continue;
            }
            // One loop serves the different types: toggle buttons bring the last two keys, other
            // picture types the first, and a plain rectangle none, so it passes through unchecked.
            for (const char* key : {"filename", "toggleOn", "toggleOff"}) {
                if (!spec.contains(key)) continue;
                const std::string file = spec[key];
                SCOPED_TRACE(std::string(path) + ": " + file);
                const auto px = pngSize(kResources / file);
                ASSERT_TRUE(px.has_value()) << "missing picture";
                // When the layout gives no size there is nothing to compare with, and the picture
                // only has to exist.
                if (spec.contains("width") && spec.contains("height")) {
                    EXPECT_TRUE(fitsDrawnSize(*px, spec["width"], spec["height"]));
                }
            }
        }
    }
}

// A box in design units with y growing downwards, so yMin is the top edge and yMax the bottom one.
struct Bounds {
    double xMin, yMin, xMax, yMax;
};

// On-screen box of an unrotated, unscaled spec, following the placement rules: image types are
// in units unless "xPos" is at most 4 (then fractions); rectangles are in units and stretched.
Bounds screenBounds(const json& spec, double naturalW = 0, double naturalH = 0) {
    const std::string type = spec["type"];
    double x = spec["xPos"], y = spec["yPos"];
    // An object without a size takes the natural size passed in. With the default of 0 its box
    // shrinks to the point where it is placed, so bounds checks then test the position alone.
    double w = spec.value("width", naturalW), h = spec.value("height", naturalH);
    double ax = 0.5, ay = 0.5;
    // The two factors are each other's inverse, so the stretch changes a rectangle's shape but
    // keeps its area. Positions of these types are not converted, and anchors and scales are not
    // read for them.
    if (type == "rect" || type == "input_net" || type == "rect_one_state_button" ||
        type == "two_state_button") {
        w *= geo::kDesignWidth / geo::kDesignHeight;
        h *= geo::kDesignHeight / geo::kDesignWidth;
    } else {
        // The choice looks at x alone and converts both numbers or neither. A position of (0.5,
        // 0.5) becomes the middle of the screen, while (5, 0.5) stays as units. The test must run
        // before x is multiplied.
        if (x <= 4) x *= geo::kDesignWidth, y *= geo::kDesignHeight;
        // An "anchorX" is taken to bring an "anchorY" with it, and an "xScale" a "yScale"; a spec
        // should give both of a pair or neither.
        if (spec.contains("anchorX")) ax = spec["anchorX"], ay = spec["anchorY"];
        if (spec.contains("xScale")) w *= spec["xScale"].get<double>(), h *= spec["yScale"].get<double>();
    }
    // The anchor is the share of the box that lies left of and above the position. With x = 100, w
    // = 40 and an anchor of 0.25 the box runs from 90 to 130; with the default of 0.5 it would run
    // from 80 to 120.
    return {x - ax * w, y - ay * h, x + (1 - ax) * w, y + (1 - ay) * h};
}

bool overlaps(const Bounds& a, const Bounds& b) {
    // Boxes that merely touch count as overlapping: 0 to 10 and 10 to 20 overlap. A test that
    // expects no overlap therefore asks for a real gap.
    return !(a.xMax < b.xMin || a.xMin > b.xMax || a.yMax < b.yMin || a.yMin > b.yMax);
}

// Fails only for an object that lies wholly off the screen. One that sticks out passes: a box from
// -50 to 10 still has xMax = 10, which is not below 0.
void expectOnScreen(const json& layout, const std::string& path) {
    for (const auto& spec : layout["display_objects"]) {
        const Bounds b = screenBounds(spec);
        SCOPED_TRACE(path + ": " + spec.value("name", ""));
        EXPECT_GE(b.xMax, 0);
        EXPECT_LE(b.xMin, geo::kDesignWidth);
        EXPECT_GE(b.yMax, 0);
        EXPECT_LE(b.yMin, geo::kDesignHeight);
    }
}

TEST(MenuLayout, HoldsTheLogoTheSwitchesAndTheThreeCommandButtons) {
    const json layout = loadLayout("menu/menu");
    ASSERT_FALSE(layout.is_discarded());
    const json* logo = byName(layout, "logo");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ((*logo)["type"], "image");

    const json* sound = byName(layout, "button_sound");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ((*sound)["type"], "one_state_button");
    EXPECT_EQ((*sound)["dispatch"], "sound_hit");

    const json* music = byName(layout, "button_music");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ((*music)["type"], "toggle_button");
    EXPECT_EQ((*music)["dispatch"], "music_hit");
    // With the same picture for both states the player could not see whether the music is on.
    EXPECT_NE((*music)["toggleOn"], (*music)["toggleOff"]);

    // Each command needs exactly one sender, and that sender must be a button. The button's name
    // is left free, so a layout may rename it.
    for (const char* event : {"play_hit", "gallery_hit", "more_games_hit"}) {
        const auto senders = byEvent(layout, event);
        ASSERT_EQ(senders.size(), 1u) << event;
        EXPECT_TRUE(isButtonType((*senders[0])["type"])) << event;
    }
    expectOnScreen(layout, "menu/menu");
}

TEST(MenuLayout, LeavesRoomForTheDemoButtonAndTheBottomBanner) {
    const json layout = loadLayout("menu/menu");
    // The scene adds a 260 x 200 demo button centred at (153.6, 90.88) on top of the layout.
    const Bounds demo{153.6 - 130, 90.88 - 100, 153.6 + 130, 90.88 + 100};
    for (const auto& spec : layout["display_objects"]) {
        const std::string type = spec["type"];
        // Only buttons have to keep clear, since an overlap there would put two touch targets on
        // one spot. The demo button's box runs from (23.6, -9.12) to (283.6, 190.88), so it
        // reaches slightly past the top edge, and other pictures may lie under it.
        if (!isButtonType(type)) continue;
        SCOPED_TRACE(spec.value("name", ""));
        const Bounds b = screenBounds(spec);
        EXPECT_FALSE(overlaps(b, demo));
        EXPECT_LT(b.yMax, geo::kDesignHeight - 80) << "under the bottom banner";
    }
}

TEST(MapLayout, HoldsTheWheelAndAHomeButton) {
    const json layout = loadLayout("menu/map");
    ASSERT_FALSE(layout.is_discarded());
    ASSERT_NE(byName(layout, "wheel"), nullptr);
    const json* home = byName(layout, "home");
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(isButtonType((*home)["type"]));
    EXPECT_EQ((*home)["dispatch"], "home_hit");
    expectOnScreen(layout, "menu/map");
}

// The wheel overlay is re-centred on the bounds of its children (all but "home", which leaves it),
// so those bounds must be centred on the screen or the wheel would jump when the overlay opens.
TEST(MapLayout, OverlayContentIsCentredOnTheScreen) {
    const json layout = loadLayout("menu/map");
    // Starts as an inside-out box, so the first object's edges replace all four values. From then
    // on min and max widen it to the union of the boxes seen so far.
    Bounds all{1e9, 1e9, -1e9, -1e9};
    for (const auto& spec : layout["display_objects"]) {
        if (spec.value("name", "") == "home") continue;
        const Bounds b = screenBounds(spec);
        all = {std::min(all.xMin, b.xMin), std::min(all.yMin, b.yMin), std::max(all.xMax, b.xMax),
               std::max(all.yMax, b.yMax)};
    }
    // "Spin the wheel!" at (384, 945) is part of the overlay too; it lies well inside these bounds.
    EXPECT_NEAR((all.xMin + all.xMax) / 2, geo::kDesignWidth / 2, 0.5);
    EXPECT_NEAR((all.yMin + all.yMax) / 2, geo::kDesignHeight / 2, 0.5);
}

TEST(MapLayout, HomeButtonCoversNoBoardSpace) {
    const json layout = loadLayout("menu/map");
    const Bounds home = screenBounds(*byName(layout, "home"));
    // A player token is taken as a square centred on its space, so half its size reaches out on
    // each side. The home button must stay clear of that square, not just of the space's centre.
    const double r = geo::kPlayerTokenSize / 2;
    for (int s = 1; s <= geo::kBoardSpaceCount; ++s) {
        const auto p = geo::boardSpace(s);
        EXPECT_FALSE(overlaps(home, {p.x - r, p.y - r, p.x + r, p.y + r})) << "space " << s;
    }
}

TEST(ClawLayout, HoldsTheSixHookParts) {
    const json layout = loadLayout("gameplay/claw");
    ASSERT_FALSE(layout.is_discarded());
    for (const char* name :
         {"left_hand_closed", "right_hand_closed", "left_arm", "right_arm", "claw_wire", "base"}) {
        // EXPECT rather than ASSERT, so that one run lists all the hook parts that are absent.
        EXPECT_NE(byName(layout, name), nullptr) << name;
    }
}

TEST(MachineLayout, HoldsTheTopTheChuteTheControlsAndThePauseButton) {
    const json layout = loadLayout("gameplay/machine");
    ASSERT_FALSE(layout.is_discarded());
    EXPECT_NE(byName(layout, "top"), nullptr);
    EXPECT_NE(byName(layout, "drop_area"), nullptr);

    const json* claw = byName(layout, "button_claw");
    ASSERT_NE(claw, nullptr);
    EXPECT_EQ((*claw)["type"], "toggle_button");
    EXPECT_EQ((*claw)["dispatch"], "activate_claw");

    const auto controls = byEvent(layout, "move_claw");
    ASSERT_EQ(controls.size(), 1u);
    EXPECT_EQ((*controls[0])["type"], "draggable_constrained");
    for (const char* key : {"minX", "maxX", "minY", "maxY"})
        EXPECT_TRUE(controls[0]->contains(key)) << key;
    // The sideways range must straddle zero so that the control can go both ways: -40 to 40
    // passes, 0 to 80 does not.
    EXPECT_LT((*controls[0])["minX"].get<double>(), 0);
    EXPECT_GT((*controls[0])["maxX"].get<double>(), 0);

    const auto pause = byEvent(layout, "options_hit");
    ASSERT_EQ(pause.size(), 1u);
    EXPECT_TRUE(isButtonType((*pause[0])["type"]));
    expectOnScreen(layout, "gameplay/machine");
}

// The board picture is drawn from the same numbers as the scene's bodies; the layout must put
// the coin, its rail's bulbs and the buttons where the picture expects them.
TEST(PlinkoLayout, PlacesTheCoinTheLightsAndTheButtonsWhereTheBoardIsDrawnForThem) {
    namespace pg = game::plinkoGeometry;
    const json layout = loadLayout("game/plinko");
    ASSERT_FALSE(layout.is_discarded());
    const json* coin = byName(layout, "coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ((*coin)["type"], "image");
    // Json numbers compare by value whether they are stored as integers or as floating point, so
    // 384 in the layout equals 384.0 in the geometry. There is no tolerance: moving the coin means
    // changing both the layout and the shared constant.
    EXPECT_EQ((*coin)["xPos"], pg::kCoinHome.x);
    EXPECT_EQ((*coin)["yPos"], pg::kCoinHome.y);
    EXPECT_EQ((*coin)["width"], pg::kCoinSize); // the body is a circle of half this
    EXPECT_EQ((*coin)["height"], pg::kCoinSize);
    // The coin has to start inside the range it can be dragged over; otherwise its resting place
    // would be one the drag limits do not allow.
    EXPECT_GE(pg::kCoinHome.x, pg::kDragMinX);
    EXPECT_LE(pg::kCoinHome.x, pg::kDragMaxX);

    const json* lights = byName(layout, "lights");
    ASSERT_NE(lights, nullptr);
    EXPECT_EQ((*lights)["type"], "animation");
    EXPECT_EQ((*lights)["frames"], pg::kLightsFrames);
    EXPECT_EQ((*lights)["xPos"], pg::kLightsCentre.x);
    EXPECT_EQ((*lights)["yPos"], pg::kLightsCentre.y);
    EXPECT_EQ((*lights)["width"], pg::kLightsSize.width);
    EXPECT_EQ((*lights)["height"], pg::kLightsSize.height);

    // Pairs each event with the point its button must have, so both buttons go through the same
    // checks.
    const struct {
        const char* event;
        pg::Point at;
    } buttons[] = {{"home_hit", pg::kHomeButton}, {"options_hit", pg::kPauseButton}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.event);
        const auto senders = byEvent(layout, b.event);
        ASSERT_EQ(senders.size(), 1u);
        EXPECT_TRUE(isButtonType((*senders[0])["type"]));
        EXPECT_EQ((*senders[0])["xPos"], b.at.x);
        EXPECT_EQ((*senders[0])["yPos"], b.at.y);
        // Below the shelf the coins land on, clear of the score.
        const Bounds box = screenBounds(*senders[0]);
        // Since y grows downwards, a top edge greater than kGroundTop means the whole button lies
        // below the shelf. The score is given a box 128 units wide and 74 high, reaching 36 above
        // its centre and 38 below.
        EXPECT_GT(box.yMin, pg::kGroundTop);
        EXPECT_FALSE(overlaps(box, {pg::kScoreCentre.x - 64, pg::kScoreCentre.y - 36, pg::kScoreCentre.x + 64,
                                    pg::kScoreCentre.y + 38}));
    }
    expectOnScreen(layout, "game/plinko");
}

// The wheel turns about the centre the art was drawn for, under the pointer its tip was drawn for.
TEST(WheelLayout, HoldsTheWheelThePointerAndItsButtonsWhereTheArtExpectsThem) {
    namespace wg = game::wheelGeometry;
    const json layout = loadLayout("game/wheel");
    ASSERT_FALSE(layout.is_discarded());
    // The sharp wheel and its blurred picture must agree in centre and size, or showing one in
    // place of the other would make the wheel jump or change size.
    for (const char* name : {"wheel", "wheel_blur"}) {
        const json* spec = byName(layout, name);
        ASSERT_NE(spec, nullptr) << name;
        EXPECT_EQ((*spec)["xPos"], wg::kWheelCentre.x) << name;
        EXPECT_EQ((*spec)["yPos"], wg::kWheelCentre.y) << name;
        EXPECT_EQ((*spec)["width"], wg::kWheelPictureSize) << name;
        EXPECT_EQ((*spec)["height"], wg::kWheelPictureSize) << name;
        EXPECT_FALSE(spec->contains("anchorX")) << name << " must turn about its centre";
    }
    const json* wedge = byName(layout, "wedge");
    ASSERT_NE(wedge, nullptr);
    EXPECT_EQ((*wedge)["width"], wg::kWedgeSize.width);
    EXPECT_EQ((*wedge)["height"], wg::kWedgeSize.height);
    const auto tip = wg::wedgeTipInPicture();
    // The tip must fall strictly inside the wedge picture. The next two checks place it on the
    // wheel: further out than the band's inner edge, but short of the rim's.
    EXPECT_TRUE(tip.x > 0 && tip.x < wg::kWedgeSize.width && tip.y > 0 && tip.y < wg::kWedgeSize.height);
    EXPECT_GT(wg::kPointerTipRadius, wg::kBandInnerRadius);
    EXPECT_LT(wg::kPointerTipRadius, wg::kRimInnerRadius);

    // The object named "spin" must send spin_hit, and the loop below allows that event one sender.
    // Together they ensure that looking the button up by name or by event gives the same object.
    const json* spin = byName(layout, "spin");
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ((*spin)["dispatch"], "spin_hit");
    for (const char* event : {"spin_hit", "options_hit", "map_hit"}) {
        const auto senders = byEvent(layout, event);
        ASSERT_EQ(senders.size(), 1u) << event;
        EXPECT_TRUE(isButtonType((*senders[0])["type"])) << event;
        // The scene shows a banner at the bottom.
        EXPECT_LT(screenBounds(*senders[0]).yMax, geo::kDesignHeight - game::adPromo::kBannerHeight) << event;
    }
    expectOnScreen(layout, "game/wheel");
}

// The holes, walls, blocker and chute stand where the shared field geometry (and so the art and
// the laid-out lanes) puts them, the holes with their scores.
TEST(CoinrollLayout, HoldsTheFieldWhereItsGeometrySaysAndThreeButtonsAboveTheBanner) {
    namespace cg = game::coinrollGeometry;
    const json layout = loadLayout("game/coinroll");
    ASSERT_FALSE(layout.is_discarded());
    // Checks one picture's place and size and returns its spec for further checks. ASSERT cannot
    // be used in a lambda that returns a value, so a missing object is recorded with EXPECT and
    // reported as nullptr, which the callers test before reading more.
    auto expectAt = [&](const std::string& name, double x, double y, double w, double h) -> const json* {
        const json* spec = byName(layout, name);
        EXPECT_NE(spec, nullptr) << name;
        if (!spec) return nullptr;
        EXPECT_EQ((*spec)["type"], "image") << name;
        EXPECT_DOUBLE_EQ((*spec)["xPos"].get<double>(), x) << name;
        EXPECT_DOUBLE_EQ((*spec)["yPos"].get<double>(), y) << name;
        EXPECT_DOUBLE_EQ((*spec)["width"].get<double>(), w) << name;
        EXPECT_DOUBLE_EQ((*spec)["height"].get<double>(), h) << name;
        // An anchor would mean that the position is no longer the centre, and a scale that the
        // width and height are not the drawn ones, so the comparisons above would prove nothing.
        EXPECT_FALSE(spec->contains("anchorX") || spec->contains("xScale")) << name;
        return spec;
    };
    // Arrays count from 0 and names from 1: kHoles[0] is checked against "hole1". The same shift
    // applies to the walls.
    for (size_t i = 0; i < cg::kHoles.size(); ++i) {
        const auto& h = cg::kHoles[i];
        if (const json* spec = expectAt("hole" + std::to_string(i + 1), h.x, h.y, cg::kHoleSize.width,
                                        cg::kHoleSize.height)) {
            // A hole without a score reads as -1, so leaving the field out shows up as a mismatch
            // with the geometry's score.
            EXPECT_EQ(spec->value("score", -1), h.score) << i + 1;
        }
    }
    for (size_t i = 0; i < cg::kWalls.size(); ++i) {
        const auto& w = cg::kWalls[i];
        if (const json* spec = expectAt("wall" + std::to_string(i + 1), w.x, w.y, w.width, w.height)) {
            EXPECT_DOUBLE_EQ(spec->value("rotation", 0.0), w.rotation) << i + 1;
            // Scores belong to the holes; a wall must not carry the field at all, not even as 0.
            EXPECT_FALSE(spec->contains("score")) << i + 1;
        }
    }
    // The loops above find missing objects but not surplus ones. These two lines fix the ends at
    // hole15 and wall9, so they must move along when kHoles or kWalls grows.
    EXPECT_EQ(byName(layout, "hole16"), nullptr);
    EXPECT_EQ(byName(layout, "wall10"), nullptr);
    expectAt("blocker", cg::kBlockerStart.x, cg::kBlockerStart.y, cg::kBlockerSize.width,
             cg::kBlockerSize.height);
    expectAt("chute", cg::kChuteLayoutPos.x, cg::kChuteLayoutPos.y, cg::kChuteSize.width,
             cg::kChuteSize.height);
    for (const char* event : {"roll_hit", "options_hit", "map_hit"}) {
        const auto senders = byEvent(layout, event);
        ASSERT_EQ(senders.size(), 1u) << event;
        EXPECT_TRUE(isButtonType((*senders[0])["type"])) << event;
        EXPECT_LT(screenBounds(*senders[0]).yMax, geo::kDesignHeight - game::adPromo::kBannerHeight) << event;
    }
    expectOnScreen(layout, "game/coinroll");
}

TEST(CoinrollLayout, CoinAnimationHoldsOneSpinningCoinInTheChute) {
    namespace cg = game::coinrollGeometry;
    const json layout = loadLayout("game/coin_anim");
    ASSERT_FALSE(layout.is_discarded());
    ASSERT_EQ(layout["display_objects"].size(), 1u);
    const json& coin = layout["display_objects"][0];
    EXPECT_EQ(coin["type"], "animation");
    EXPECT_EQ(coin["name"], "coin");
    EXPECT_EQ(coin["xPos"], cg::kCoinStart.x);
    EXPECT_EQ(coin["yPos"], cg::kCoinStart.y);
    EXPECT_EQ(coin["frames"], cg::kCoinFrames);
    // A missing "loop_count" reads as 0 and passes; a positive count fails.
    EXPECT_LE(coin.value("loop_count", 0), 0) << "the coin spins for as long as it lives";
    // This layout is not in kLayoutPaths, so its frames are checked here, and against the shared
    // frame count that the scene's geometry gives.
    for (int i = 1; i <= cg::kCoinFrames; ++i) {
        const std::string file = coin["filename"].get<std::string>() + std::to_string(i) + ".png";
        const auto px = pngSize(kResources / file);
        ASSERT_TRUE(px.has_value()) << file;
        EXPECT_TRUE(fitsDrawnSize(*px, coin["width"], coin["height"])) << file;
    }
}

// ---- shared geometry helpers --------------------------------------------------------------------

TEST(SharedGeometry, LevelChoosesBoardSpaceAndBackground) {
    struct Case {
        int level, space, background;
        double x, y;
    };
    // The levels sit on the edges where the background changes: 14 and 15, 26 and 27, 40 and 41,
    // 53 and 54. The last two cases go past the end of the board: levels 69 and 500 both stay on
    // space 68 with background 5.
    const Case cases[] = {
        {1, 1, 1, 300, 985},    {14, 14, 1, 581, 92}, {15, 15, 2, 620, 1059}, {26, 26, 2, 153, 83},
        {27, 27, 3, 236, 1045}, {40, 40, 3, 153, 51}, {41, 41, 4, 288, 1073}, {53, 53, 4, 614, 53},
        {54, 54, 5, 564, 1056}, {68, 68, 5, 524, 97}, {69, 68, 5, 524, 97},   {500, 68, 5, 524, 97},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        const int space = geo::spaceForLevel(c.level);
        EXPECT_EQ(space, c.space);
        EXPECT_EQ(geo::backgroundForSpace(space), c.background);
        EXPECT_EQ(geo::boardSpace(space).x, c.x);
        EXPECT_EQ(geo::boardSpace(space).y, c.y);
    }
}

// ---- claw geometry: the machine's layout against the rig and the egg slots ----------------------

struct ClawRig {
    double hitboxX; // centre of the claw hitbox in the claw group
    double hitboxY;
    double hitboxWidth;
    double hitboxHeight;
};

ClawRig rigFromLayout() {
    const json layout = loadLayout("gameplay/claw");
    const json& base = *byName(layout, "base");
    // The hitbox has the base picture's full width but 0.8 of its height, about the same centre: a
    // base 100 high gives 80. The numbers are copied out, so the layout may go away when the
    // function returns.
    return {base["xPos"], base["yPos"], base["width"], base["height"].get<double>() * 0.8};
}

// Claw hitbox on screen with the claw group at travel offset `travel` and the hook at `depth`.
Bounds clawHitbox(const ClawRig& rig, double travel, double depth) {
    // Travel moves the claw sideways only and depth moves it down only. The group's own height is
    // added so that the result can be compared with eggs and with the machine's layout.
    const double cx = rig.hitboxX + travel, cy = rig.hitboxY + geo::kClawGroupY + depth;
    return {cx - rig.hitboxWidth / 2, cy - rig.hitboxHeight / 2, cx + rig.hitboxWidth / 2,
            cy + rig.hitboxHeight / 2};
}

// An egg's hitbox: 0.125 x 0.375 of the picture, centred on the egg.
Bounds eggHitbox(double x, double y) {
    const double w = geo::kEggFullSize.width * 0.125, h = geo::kEggFullSize.height * 0.375;
    return {x - w / 2, y - h / 2, x + w / 2, y + h / 2};
}

// The claw test runs down to 558 (the first step past the turn depth is undone in the same tick).
constexpr double kDeepestTestedHook = 558;

TEST(ClawGeometry, EveryEggSlotCanBeGrabbed) {
    const ClawRig rig = rigFromLayout();
    // Tries the claw at each travel and depth step from the left end and the top, and stops both
    // loops at the first contact. A slot that could be touched only between two steps does not
    // count as reachable.
    for (int i = 0; i < geo::kClawEggSlotCount; ++i) {
        const auto slot = geo::kClawEggSlots[static_cast<std::size_t>(i)];
        // The lift is subtracted because y grows downwards: the eggs sit that much higher on the
        // screen than their slot numbers say.
        const Bounds egg = eggHitbox(slot.x, slot.y - geo::kClawEggLayerLift);
        bool reachable = false;
        for (double travel = geo::kClawTravelLeft; travel <= geo::kClawTravelRight && !reachable;
             travel += geo::kClawStep)
            for (double depth = 0; depth <= kDeepestTestedHook && !reachable; depth += geo::kClawHookStep)
                reachable = overlaps(clawHitbox(rig, travel, depth), egg);
        EXPECT_TRUE(reachable) << "slot " << i + 1;
    }
}

// An egg carried with the hook at the top and let go at the left end of the travel goes down the
// chute; let go at the start position (right end) it does not.
TEST(ClawGeometry, ChuteCatchesEggsLetGoAtTheLeftEndOnly) {
    const ClawRig rig = rigFromLayout();
    // The temporary layout lives until the end of this statement, and screenBounds() returns plain
    // numbers, so it is fine that the pointer from byName() does not outlive it.
    const Bounds drop = screenBounds(*byName(loadLayout("gameplay/machine"), "drop_area"));
    // A carried egg hangs centred under the claw, its centre 0.15 of its height below the claw's
    // lower edge. Its hitbox reaches 0.1875 of the height upwards, so it still overlaps the claw
    // by 0.0375.
    auto carriedEgg = [&](double travel, double depth) {
        const Bounds claw = clawHitbox(rig, travel, depth);
        const double x = (claw.xMin + claw.xMax) / 2, y = claw.yMax + 0.15 * geo::kEggFullSize.height;
        return eggHitbox(x, y);
    };
    // The two ends of the travel are tried at the top, at two depths between and at the deepest
    // one, so the result must not depend on how far down the hook is.
    for (double depth : {0.0, 180.0, 360.0, kDeepestTestedHook}) {
        EXPECT_TRUE(overlaps(carriedEgg(geo::kClawTravelLeft, depth), drop)) << "depth " << depth;
        EXPECT_FALSE(overlaps(carriedEgg(geo::kClawTravelRight, depth), drop)) << "depth " << depth;
    }
    // The chute target lies inside the chute opening's column.
    const double tx = geo::kClawChuteTarget.x;
    EXPECT_TRUE(tx >= drop.xMin && tx <= drop.xMax);
}

// ---- pinball: the layout against what the scene reaches for and the shared geometry -----------

namespace pg = game::pinballGeometry;

TEST(PinballLayout, HoldsEveryObjectTheSceneReachesForAndPicturesThatExist) {
    const json layout = loadLayout("game/pinball");
    ASSERT_FALSE(layout.is_discarded());
    std::vector<std::string> names = {"flipper_left", "flipper_right", "bumper_left_btn", "bumper_right_btn",
                                      "hole1",        "hole2",         "double_label",    "spring1",
                                      "spring2",      "bumper1",       "bumper2",         "bumper3",
                                      "bumper6",      "bumper7",       "bumper8",         "bumper9"};
    // Walls and box bumpers are numbered without gaps, so their names are generated; bumper
    // numbers do have a gap (3 to 6), which is why those are written out.
    for (int i = 1; i <= 15; ++i)
        names.push_back("wall" + std::to_string(i));
    for (int i = 1; i <= 3; ++i) {
        names.push_back("left_bumper_box" + std::to_string(i));
        names.push_back("right_bumper_box" + std::to_string(i));
    }
    for (const auto& name : names) {
        const json* spec = byName(layout, name);
        ASSERT_NE(spec, nullptr) << name;
        // The scene sets walls and box bumpers back to scale 1 before their bodies are made, so
        // a scale in the layout would be a size the table does not have.
        EXPECT_FALSE(spec->contains("xScale")) << name;
        // Pinball is not in kLayoutPaths, so this is where its pictures are looked up. Only their
        // presence is checked here; the flippers' sizes are compared in the next test.
        const auto px = pngSize(kResources / (*spec)["filename"].get<std::string>());
        EXPECT_TRUE(px.has_value()) << name;
    }
    // Holes and flippers carry no score: a ball that scores on one is not lost by it.
    for (const char* name : {"hole1", "hole2", "flipper_left", "flipper_right"})
        EXPECT_FALSE(byName(layout, name)->contains("score")) << name;
    for (const char* name : {"bumper_left_btn", "bumper_right_btn"})
        EXPECT_TRUE(isButtonType((*byName(layout, name))["type"])) << name;
    const auto pause = byEvent(layout, "options_hit");
    ASSERT_EQ(pause.size(), 1u);
    EXPECT_TRUE(isButtonType((*pause[0])["type"]));
    expectOnScreen(layout, "game/pinball");
}

// The flippers turn about their object's position, and the art draws each one round its body's
// outline about that point: the layout must anchor them where the picture has the point.
TEST(PinballLayout, FlippersAreAnchoredOnTheirTurningPoints) {
    const json layout = loadLayout("game/pinball");
    const std::pair<const char*, pg::PictureBox> flippers[] = {{"flipper_left", pg::kFlipperLeftPicture},
                                                               {"flipper_right", pg::kFlipperRightPicture}};
    for (const auto& [name, box] : flippers) {
        SCOPED_TRACE(name);
        const json& spec = *byName(layout, name);
        // The tolerance leaves room for anchors written as short decimals: 0.333 passes for one
        // third. The sizes below must match exactly.
        EXPECT_NEAR(spec["anchorX"].get<double>(), box.anchorX(), 1e-3);
        EXPECT_NEAR(spec["anchorY"].get<double>(), box.anchorY(), 1e-3);
        EXPECT_EQ(spec["width"].get<double>(), box.width());
        EXPECT_EQ(spec["height"].get<double>(), box.height());
        const auto px = pngSize(kResources / spec["filename"].get<std::string>());
        ASSERT_TRUE(px.has_value());
        EXPECT_TRUE(fitsDrawnSize(*px, box.width(), box.height()));
    }
}

// The waiting ball sits in the lane between the two walls nearest to it, clear of both.
TEST(PinballLayout, TheBallWaitsInTheLaunchLane) {
    const json layout = loadLayout("game/pinball");
    const json& inner = *byName(layout, "wall6");
    const json& outer = *byName(layout, "wall5");
    // Both walls stand upright through a quarter turn, so their "height" is the thickness across
    // the lane and their "width" the length along it. An inner wall at x = 700 with a height of 20
    // has its lane face at 710.
    const double innerFace = inner["xPos"].get<double>() + inner["height"].get<double>() / 2;
    const double outerFace = outer["xPos"].get<double>() - outer["height"].get<double>() / 2;
    // The faces worked out above hold only for upright walls. Either sign will do, as a rectangle
    // turned by 90 or by -90 degrees covers the same area.
    EXPECT_NEAR(std::fabs(inner["rotation"].get<double>()), 90, 1e-6);
    EXPECT_NEAR(std::fabs(outer["rotation"].get<double>()), 90, 1e-6);
    // Strict comparisons, so the ball may not even touch a wall while it waits.
    EXPECT_GT(pg::kBallStart.x - pg::kBallRadius, innerFace);
    EXPECT_LT(pg::kBallStart.x + pg::kBallRadius, outerFace);
    for (const json* wall : {&inner, &outer}) {
        // Here half the "width" gives the reach up and down. Each wall must start above the
        // waiting ball and run past the top of the plunger, so that the lane has no opening beside
        // the ball.
        const double top = (*wall)["yPos"].get<double>() - (*wall)["width"].get<double>() / 2;
        const double bottom = (*wall)["yPos"].get<double>() + (*wall)["width"].get<double>() / 2;
        EXPECT_LT(top, pg::kBallStart.y);
        EXPECT_GT(bottom, pg::kPlungerTop);
    }
}

} // namespace

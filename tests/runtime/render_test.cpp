// The renderer on the offscreen software target: a small known scene, pixels checked at
// known places, and the screenshot written and read back.

#include "engine/Console.hpp"
#include "engine/Display.hpp"
#include "engine/Physics.hpp"
#include "engine/platform/FontLibrary.hpp"
#include "engine/platform/OffscreenTarget.hpp"
#include "heap.hpp"
#include "png.hpp"
#include "scratch.hpp"
#include "testRuntime.hpp"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>

using namespace engine;
using engine::platform::FontLibrary;
using engine::platform::OffscreenTarget;
using engine::platform::SdlRenderer;
namespace platform = engine::platform;
using testing_support::kDesignHeight;
using testing_support::kDesignWidth;

namespace {

struct Rgb {
    int r, g, b;
};

::testing::AssertionResult near(const SDL_Color& c, Rgb want, int tolerance = 6) {
    if (std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
        std::abs(c.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << int(c.r) << "," << int(c.g) << "," << int(c.b)
                                         << ") want (" << want.r << "," << want.g << "," << want.b << ")";
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testing_support::scratchDir();
        // 60 x 20: the left half opaque white, the right half fully transparent.
        testing_support::writePng(dir / "half.png", 60, 20, [](int x, int) {
            return x < 30 ? SDL_Color{255, 255, 255, 255} : SDL_Color{255, 255, 255, 0};
        });
        display = std::make_unique<Display>(dir);
        fonts = std::make_shared<FontLibrary>(dir);
        fonts->install();
        stage = std::make_shared<Group>();
    }
    void buildKnownScene() {
        // A red square, top left anchor.
        auto red = display->newRect(stage, 100, 100, 100, 100);
        red->setFillColor(1, 0, 0);
        red->setAnchor(0, 0);

        // The image inside a group scaled by 2, rotated 90 degrees clockwise, tinted green and
        // half transparent. Its opaque left half turns to point up: 40 wide, 60 tall above (400, 300).
        auto g = display->newGroup(stage);
        g->setPosition(400, 300);
        g->setScale(2, 2);
        auto img = display->newImage(g, "half.png");
        img->rotation = 90;
        img->setFillColor(0, 1, 0);
        img->alpha = 0.5;

        // Alpha multiplies down the tree: 0.5 of 0.5 of white.
        auto faint = display->newGroup(stage);
        faint->alpha = 0.5;
        auto grey = display->newRect(faint, 600, 900, 50, 50);
        grey->alpha = 0.5;

        // A hidden group hides its children.
        auto hidden = display->newGroup(stage);
        hidden->isVisible = false;
        display->newRect(hidden, 100, 900, 50, 50);
    }
    std::filesystem::path dir;
    std::unique_ptr<Display> display;
    std::shared_ptr<FontLibrary> fonts;
    GroupRef stage;
};

TEST_F(RenderTest, KnownSceneLandsOnKnownPixels) {
    buildKnownScene();
    OffscreenTarget target(dir, fonts, kDesignWidth, kDesignHeight);
    ASSERT_TRUE(target.valid());
    target.renderer().render(*stage);

    EXPECT_TRUE(near(target.pixel(105, 105), {255, 0, 0}));
    EXPECT_TRUE(near(target.pixel(195, 195), {255, 0, 0}));
    EXPECT_TRUE(near(target.pixel(205, 150), {0, 0, 0}));

    EXPECT_TRUE(near(target.pixel(400, 270), {0, 128, 0})); // rotated, scaled, tinted, half alpha
    EXPECT_TRUE(near(target.pixel(385, 250), {0, 128, 0}));
    EXPECT_TRUE(near(target.pixel(400, 330), {0, 0, 0})); // the transparent half, now below
    EXPECT_TRUE(near(target.pixel(430, 270), {0, 0, 0})); // outside the rotated width
    EXPECT_TRUE(near(target.pixel(450, 300), {0, 0, 0})); // where it would be unrotated
    EXPECT_TRUE(near(target.pixel(400, 235), {0, 0, 0})); // above its scaled top

    EXPECT_TRUE(near(target.pixel(600, 900), {64, 64, 64}));
    EXPECT_TRUE(near(target.pixel(100, 900), {0, 0, 0}));

    const auto shot = dir / "shot.png";
    ASSERT_TRUE(target.savePng(shot));
    SDL_Surface* back = IMG_Load(shot.c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, 768);
    EXPECT_EQ(back->h, 1136);
    SDL_FreeSurface(back);
}

TEST_F(RenderTest, CachedCopiesDrawWhatTheFirstFrameDrew) {
    // From the second frame on, scaled, turned and tinted objects are drawn from cached
    // copies; the picture must stay what the direct path drew.
    buildKnownScene();
    auto stretched = display->newImage(stage, "half.png");
    stretched->setPosition(200, 600);
    stretched->setScale(3, 2.5);
    auto tinted = display->newImage(stage, "half.png");
    tinted->setPosition(500, 700);
    tinted->setScale(1.5, 1.5);
    tinted->rotation = 30;
    tinted->setFillColor(1, 0.5, 0.2);
    tinted->alpha = 0.7;
    OffscreenTarget target(dir, fonts, kDesignWidth, kDesignHeight);
    target.renderer().render(*stage);
    std::vector<SDL_Color> first;
    for (int y = 0; y < target.height(); ++y)
        for (int x = 0; x < target.width(); ++x)
            first.push_back(target.pixel(x, y));
    for (int frame = 2; frame <= 3; ++frame)
        target.renderer().render(*stage);
    int off = 0;
    for (int y = 0, i = 0; y < target.height(); ++y)
        for (int x = 0; x < target.width(); ++x, ++i) {
            const SDL_Color c = target.pixel(x, y);
            if (!near(c, {first[i].r, first[i].g, first[i].b})) ++off;
        }
    EXPECT_EQ(off, 0);
}

TEST_F(RenderTest, DesignSpaceIsStretchedOnEachAxis) {
    auto r = display->newRect(stage, 384, 568, 768, 568); // the lower half of the design space
    r->setAnchor(0.5, 0);
    r->setFillColor(0, 0, 1);
    struct Case {
        int w, h;
    };
    for (const Case c : {Case{768, 1136}, Case{384, 568}, Case{768, 568}, Case{200, 900}}) {
        OffscreenTarget target(dir, fonts, c.w, c.h, kDesignWidth, kDesignHeight);
        target.renderer().render(*stage);
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_TRUE(near(target.pixel(0, c.h / 2 + 1), {0, 0, 255}));
        EXPECT_TRUE(near(target.pixel(c.w - 1, c.h - 1), {0, 0, 255}));
        EXPECT_TRUE(near(target.pixel(c.w - 1, c.h / 2 - 2), {0, 0, 0}));
    }
}

TEST_F(RenderTest, MissingAndBrokenImagesDrawPlaceholdersWithOneLineEach) {
    // A PNG whose header is fine but whose data is not: sized by the display list, refused
    // by the decoder.
    {
        std::ofstream out(dir / "broken.png", std::ios::binary);
        const unsigned char head[24] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13,
                                        'I',  'H', 'D', 'R', 0,    0,    0,    80,   0, 0, 0, 80};
        out.write(reinterpret_cast<const char*>(head), sizeof head);
        out << "not image data";
    }
    console::Capture lines;
    auto gone = display->newImageRect(stage, "nowhere.png", 80, 80);
    gone->setPosition(200, 200);
    gone->setFillColor(0, 1, 0); // placeholders ignore the tint
    auto broken = display->newImage(stage, "broken.png");
    broken->setPosition(500, 200);
    ASSERT_FALSE(broken->missing);
    EXPECT_EQ(broken->width(), 80);

    OffscreenTarget target(dir, fonts, kDesignWidth, kDesignHeight);
    target.renderer().render(*stage);
    target.renderer().render(*stage);

    // Checker cells of a quarter of the size: the top left cell is magenta.
    EXPECT_TRUE(near(target.pixel(200 - 40 + 10, 200 - 40 + 10), {255, 0, 255}));
    EXPECT_TRUE(near(target.pixel(200 - 40 + 30, 200 - 40 + 10), {60, 0, 60}));
    EXPECT_TRUE(near(target.pixel(500 - 40 + 10, 200 - 40 + 10), {255, 0, 255}));
    EXPECT_EQ(lines.count("IMAGE NOT FOUND: nowhere.png (drawn as a placeholder)"), 1u);
    EXPECT_EQ(lines.count("IMAGE NOT FOUND: broken.png (drawn as a placeholder)"), 1u);
}

TEST_F(RenderTest, ADrawingFarLargerThanTheTargetCostsOnlyTheTarget) {
    // 8000 x 8000 over a 100 x 100 target, centred on it: a stretched copy at the drawn size
    // would be 256 MB. A smooth picture, and the placeholder's checker (nearest, cells of 2000).
    testing_support::writePng(dir / "teal.png", 64, 64, [](int, int) { return SDL_Color{0, 128, 128, 255}; });
    struct Case {
        const char* file;
        Rgb at25x25, at75x25;
    };
    const Case cases[] = {
        {"teal.png", {0, 128, 128}, {0, 128, 128}},
        {"nowhere.png", {255, 0, 255}, {60, 0, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        console::Capture quiet;
        auto root = std::make_shared<Group>();
        display->newImageRect(root, c.file, 8000, 8000)->setPosition(50, 50);
        OffscreenTarget target(dir, fonts, 100, 100);
        const std::size_t before = testing_support::heapBytes();
        for (int frame = 1; frame <= 3; ++frame) {
            target.renderer().draw(*root); // the later frames draw from what the first kept
            EXPECT_LT(testing_support::heapBytes() - before, std::size_t{8} << 20) << "frame " << frame;
            EXPECT_TRUE(near(target.pixel(25, 25), c.at25x25));
            EXPECT_TRUE(near(target.pixel(75, 25), c.at75x25));
        }
    }
}

TEST_F(RenderTest, TextsDrawInTheirColourAndMissingFontsFallBackOnce) {
    console::Capture lines;
    auto t = display->newText(stage, "HELLO", 384, 568, "no-such-font.ttf", 60);
    t->setFillColor(1, 0, 0);
    const Bounds b = t->contentBounds();
    // Real metrics: five capitals at 60 px are far from the estimate's zero-width box.
    EXPECT_GT(b.width(), 100);
    EXPECT_LT(b.width(), 300);

    OffscreenTarget target(dir, fonts, kDesignWidth, kDesignHeight);
    target.renderer().render(*stage);
    target.renderer().render(*stage);

    int lit = 0;
    for (int y = static_cast<int>(b.yMin); y < static_cast<int>(b.yMax); ++y)
        for (int x = static_cast<int>(b.xMin); x < static_cast<int>(b.xMax); ++x) {
            const SDL_Color c = target.pixel(x, y);
            if (c.r > 200) ++lit;
            EXPECT_LE(c.g + c.b, 2) << "at " << x << "," << y;
        }
    EXPECT_GT(lit, 200);
    // Nothing outside the text's bounds.
    EXPECT_TRUE(near(target.pixel(static_cast<int>(b.xMax) + 4, 568), {0, 0, 0}));
    EXPECT_EQ(lines.count("FONT NOT FOUND: no-such-font.ttf (using the default font)"), 1u);
    EXPECT_EQ(target.renderer().textTextureCount(), 1u);
}

TEST_F(RenderTest, TextTexturesNotDrawnForAWhileAreReleased) {
    OffscreenTarget target(dir, fonts, kDesignWidth, kDesignHeight);
    target.renderer().textKeepFrames = 5;
    auto counter = display->newText(stage, "0", 100, 100, "", 30);
    for (int i = 1; i <= 90; ++i) {
        counter->text = std::to_string(i); // a counter that changes every frame
        target.renderer().render(*stage);
    }
    EXPECT_LE(target.renderer().textTextureCount(), 40u);
}

// Renders skip a tree that would draw what they drew last. Each change below must still be
// drawn: after it, the kept target (which skipped, or drew from its caches) shows what a fresh
// target draws of the same tree.
// Every kind of change is drawn, and drawn as a fresh target would draw the whole tree; with
// partial on, the renderer draws only the changed parts of the kept target.
class ChangeTest : public RenderTest {
protected:
    // margins: on a target of a phone's proportions, with a backdrop carried on above and
    // below the design.
    void everyChange(bool partial, bool margins = false);
};

void ChangeTest::everyChange(bool partial, bool margins) {
    testing_support::writePng(dir / "dot.png", 40, 40, [](int, int) { return SDL_Color{255, 255, 0, 255}; });
    const int targetW = 192, targetH = margins ? 416 : 284;
    GroupRef backdropGroup;
    if (margins) {
        testing_support::writePng(dir / "sky.png", 96, 142, [](int x, int y) {
            return SDL_Color{static_cast<Uint8>(x * 2), static_cast<Uint8>(y), 200, 255};
        });
        backdropGroup = display->newGroup(stage);
        auto sky = display->newImageRect(backdropGroup, "sky.png", 768, 1136);
        sky->setAnchor(0, 0);
    }
    auto red = display->newRect(stage, 200, 200, 160, 160);
    red->setFillColor(1, 0, 0);
    auto blue = display->newRect(stage, 260, 260, 160, 160);
    blue->setFillColor(0, 0, 1);
    auto g = display->newGroup(stage);
    g->setPosition(500, 600);
    auto img = display->newImage(g, "half.png");
    img->setScale(3, 3);
    auto label = display->newText(stage, "AB", 384, 900, "", 90);
    auto hidden = display->newRect(stage, 600, 250, 120, 120);
    hidden->isVisible = false;

    // Turned and translucent over the others, so that a part cuts through blends and turns.
    auto veil = display->newRect(stage, 330, 330, 120, 120);
    veil->setFillColor(0, 1, 1, 0.5);
    veil->rotation = 30;

    OffscreenTarget kept(dir, fonts, targetW, targetH, kDesignWidth, kDesignHeight);
    SdlRenderer& r = kept.renderer();
    const auto fit =
        platform::fitDesign(targetW, targetH, kDesignWidth, kDesignHeight, platform::Fit::Uniform);
    r.setDesignRect(fit);
    r.redrawChangesOnly = partial;
    r.render(*stage);
    r.render(*stage);
    EXPECT_EQ(r.framesDrawn(), 1u);
    EXPECT_EQ(r.framesSkipped(), 1u);

    RectRef cover;
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"a move", [&] { red->x += 60; }},
        {"a turn under a translucent one", [&] { blue->rotation = 10; }},
        {"a translucent one turning", [&] { veil->rotation = 75; }},
        // The same object changing render after render: what stood still under it comes from
        // the underlay from the second on.
        {"it turns on", [&] { veil->rotation = 80; }},
        {"and on", [&] { veil->rotation = 85; }},
        {"and on over a change below it",
         [&] {
             veil->rotation = 90;
             blue->x -= 5;
         }},
        {"and on again", [&] { veil->rotation = 95; }},
        {"a tint", [&] { red->setFillColor(0, 1, 0); }},
        {"a move of a fraction of a pixel", [&] { red->x += 1.5; }},
        {"a parent's move", [&] { g->x += 9; }},
        {"a parent's turn", [&] { g->rotation = 90; }},
        {"a parent's scale", [&] { g->setScale(0.5, 0.5); }},
        {"a parent's alpha", [&] { g->alpha = 0.3; }},
        {"an anchor", [&] { blue->setAnchor(0, 0); }},
        {"an image's file", [&] { img->filename = "dot.png"; }},
        {"a text's string", [&] { label->text = "ABC"; }},
        {"a text's size", [&] { label->fontSize = 40; }},
        {"the order", [&] { red->toFront(); }},
        {"showing", [&] { hidden->isVisible = true; }},
        {"hiding", [&] { blue->isVisible = false; }},
        {"a removal", [&] { red->removeSelf(); }},
        {"an insertion", [&] { display->newRect(stage, 100, 1000, 150, 100)->setFillColor(1, 0, 1); }},
        // A popup's veil over the whole design darkens the margins too, and goes.
        {"a veil over everything",
         [&] {
             cover = display->newRect(stage, 384, 568, 768, 1136);
             cover->setFillColor(0, 0, 0, 0.5);
         }},
        {"the veil going", [&] { cover->removeSelf(); }},
        // A backdrop sliding away, as a scene's view does in a transition.
        {"the backdrop sliding",
         [&] {
             if (backdropGroup)
                 backdropGroup->x -= 200;
             else
                 g->y += 30;
         }},
        {"the clear colour",
         [&] {
             r.clearColor = {0.3, 0.3, 0.3, 1};
         }},
    };
    int partsDrawn = 0;
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        const auto drawnBefore = r.framesDrawn();
        r.render(*stage);
        EXPECT_EQ(r.framesDrawn(), drawnBefore + 1);
        const auto& parts = r.drawnRects();
        const bool whole = parts.size() == 1 && parts[0].w == kept.width() && parts[0].h == kept.height();
        if (!whole) ++partsDrawn;
        OffscreenTarget fresh(dir, fonts, targetW, targetH, kDesignWidth, kDesignHeight);
        fresh.renderer().setDesignRect(fit);
        fresh.renderer().clearColor = r.clearColor;
        fresh.renderer().render(*stage);
        int off = 0;
        for (int y = 0; y < kept.height(); ++y)
            for (int x = 0; x < kept.width(); ++x) {
                const SDL_Color f = fresh.pixel(x, y);
                if (!near(kept.pixel(x, y), {f.r, f.g, f.b})) ++off;
            }
        EXPECT_EQ(off, 0);
        r.render(*stage);
        EXPECT_EQ(r.framesDrawn(), drawnBefore + 1) << "an unchanged tree was drawn again";
    }
    // Only the clear colour's change needs everything drawn again.
    if (partial)
        EXPECT_GE(partsDrawn, 10);
    else
        EXPECT_EQ(partsDrawn, 0);
    if (partial) {
        // A drift in the last bits of a position that moves no pixel redraws nothing.
        auto still = display->newRect(stage, 300, 500, 100, 100);
        r.render(*stage);
        still->x += 1e-9;
        r.render(*stage);
        EXPECT_TRUE(r.drawnRects().empty()) << "a drift that moves no pixel was drawn";
    }
    // Pixels drawn over from outside: the owner says so, and the next render draws.
    const auto drawn = r.framesDrawn();
    r.invalidate();
    r.render(*stage);
    EXPECT_EQ(r.framesDrawn(), drawn + 1);
}

TEST_F(ChangeTest, EveryChangeIsDrawnAndAnUnchangedTreeIsNot) {
    everyChange(false);
}

TEST_F(ChangeTest, DrawingOnlyWhatChangedGivesTheWholeDrawingsPixels) {
    everyChange(true);
}

TEST_F(ChangeTest, DrawingOnlyWhatChangedBesideTheDesignGivesTheWholeDrawingsPixels) {
    everyChange(true, true);
}

// Beside the design, the scene's backdrop runs on as its mirror image about the design's edges,
// a shade darker, and a veil over the whole design darkens it too; smaller things stay inside the design.
// Stretched, the design fills the target as before.
TEST_F(RenderTest, TheBackdropFillsTheScreenBesideTheDesign) {
    testing_support::writePng(dir / "sky.png", 96, 142, [](int x, int y) {
        return SDL_Color{static_cast<Uint8>(x * 2), static_cast<Uint8>(y), 200, 255};
    });
    auto sky = display->newImageRect(stage, "sky.png", 768, 1136);
    sky->setAnchor(0, 0);
    auto corner = display->newRect(stage, 0, 0, 100, 100); // a button in the design's corner
    corner->setAnchor(0, 0);
    corner->setFillColor(1, 0, 0);
    struct Case {
        int w, h;
    };
    for (const Case c : {Case{390, 844}, Case{1280, 800}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        OffscreenTarget target(dir, fonts, c.w, c.h, kDesignWidth, kDesignHeight);
        const auto d = platform::fitDesign(c.w, c.h, kDesignWidth, kDesignHeight, platform::Fit::Uniform);
        target.renderer().setDesignRect(d);
        target.renderer().render(*stage);
        const int x0 = static_cast<int>(d.x), y0 = static_cast<int>(d.y);
        const int x1 = static_cast<int>(d.x + d.w), y1 = static_cast<int>(d.y + d.h);
        // The margin's pixel (a) is the design's (b) a shade darker.
        auto same = [&](int ax, int ay, int bx, int by) {
            const SDL_Color b = target.pixel(bx, by);
            const double k = SdlRenderer::kCarriedShade;
            return near(target.pixel(ax, ay),
                        {static_cast<int>(b.r * k), static_cast<int>(b.g * k), static_cast<int>(b.b * k)},
                        12);
        };
        if (c.h > c.w) {
            // Above and below: mirrored rows, each column as the design's own.
            const int cx = c.w * 3 / 4;
            EXPECT_TRUE(same(cx, y0 - 40, cx, y0 + 39));
            EXPECT_TRUE(same(cx, y1 + 40, cx, y1 - 41));
            EXPECT_TRUE(same(cx, 0, cx, 2 * y0 - 1));
            // The button in the corner stays in the design: above it, the sky.
            EXPECT_TRUE(near(target.pixel(20, y0 + 20), {255, 0, 0}));
            EXPECT_FALSE(near(target.pixel(20, y0 - 20), {255, 0, 0}, 60));
        } else {
            const int cy = c.h * 3 / 4;
            EXPECT_TRUE(same(x0 - 60, cy, x0 + 59, cy));
            EXPECT_TRUE(same(x1 + 60, cy, x1 - 61, cy));
            EXPECT_FALSE(near(target.pixel(x0 - 20, y0 + 20), {255, 0, 0}, 60));
        }
        // A veil over the whole design reaches the edges.
        const SDL_Color before = target.pixel(5, 5);
        auto veil = display->newRect(stage, 384, 568, 768, 1136);
        veil->setFillColor(0, 0, 0, 0.5);
        target.renderer().render(*stage);
        EXPECT_TRUE(near(target.pixel(5, 5), {before.r / 2, before.g / 2, before.b / 2}, 3));
        veil->removeSelf();
    }
    // Stretched: the design covers the target; nothing is carried on.
    OffscreenTarget stretched(dir, fonts, 390, 844, kDesignWidth, kDesignHeight);
    stretched.renderer().render(*stage);
    EXPECT_TRUE(near(stretched.pixel(20, 20), {255, 0, 0}));
}

// Past the budget, images no longer shown are released; what is shown stays, and an image
// that comes back is decoded again and drawn as before.
TEST_F(RenderTest, ImagesNoLongerShownAreReleasedPastTheBudget) {
    testing_support::writePng(dir / "dot.png", 40, 40, [](int, int) { return SDL_Color{255, 255, 0, 255}; });
    auto shown = display->newImage(stage, "half.png");
    shown->setPosition(100, 100);
    auto gone = display->newImage(stage, "dot.png");
    gone->setPosition(300, 300);
    OffscreenTarget target(dir, fonts, kDesignWidth, kDesignHeight);
    SdlRenderer& r = target.renderer();
    r.imageBudget = 1;     // every image is over it
    r.imageKeepFrames = 2; // drawings
    r.render(*stage);
    EXPECT_EQ(r.imageCount(), 2u);
    EXPECT_TRUE(near(target.pixel(300, 300), {255, 255, 0}));

    gone->isVisible = false;
    for (int i = 0; i < 4; ++i) {
        shown->x += 1; // a changed screen is drawn
        r.render(*stage);
    }
    EXPECT_EQ(r.imageCount(), 1u);
    EXPECT_TRUE(near(target.pixel(90, 100), {255, 255, 255})); // the opaque half
    EXPECT_TRUE(near(target.pixel(300, 300), {0, 0, 0}));

    gone->isVisible = true;
    r.render(*stage);
    EXPECT_EQ(r.imageCount(), 2u);
    EXPECT_TRUE(near(target.pixel(300, 300), {255, 255, 0}));
}

} // namespace

TEST_F(RenderTest, PhysicsDebugViewOutlinesBodiesWhereTheyShow) {
    EventBus bus;
    Physics physics(bus);
    physics.start(0, 0);
    // A view slid 100 to the right, as during a scene transition: outlines go with it.
    auto view = display->newGroup(stage);
    view->x = 100;
    auto wall = display->newRect(view, 200, 300, 200, 100);
    auto hole = display->newRect(view, 500, 300, 100, 100);
    wall->isVisible = hole->isVisible = false; // the outlines alone
    physics.addBody(wall, {});
    BodyDef sensor;
    sensor.shape = ShapeKind::Circle;
    sensor.radius = 50;
    sensor.isSensor = true;
    physics.addBody(hole, sensor);

    OffscreenTarget target(dir, fonts, kDesignWidth, kDesignHeight);
    target.renderer().physicsOverlay = &physics;
    target.renderer().render(*stage);
    EXPECT_TRUE(near(target.pixel(300, 250), {40, 255, 90}, 40));  // the wall's top edge
    EXPECT_TRUE(near(target.pixel(250, 320), {0, 0, 0}));          // only outlines are drawn
    EXPECT_TRUE(near(target.pixel(600, 250), {255, 40, 220}, 40)); // the sensor's top
    EXPECT_TRUE(near(target.pixel(500, 250), {0, 0, 0}));          // where it would be unslid

    target.renderer().physicsOverlay = nullptr;
    target.renderer().render(*stage);
    EXPECT_TRUE(near(target.pixel(300, 250), {0, 0, 0}));
}

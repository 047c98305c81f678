/*
 * Checks the display tree without a runtime: objects are built directly or through a factory and
 * asked for their geometry. Bounds and points are carried from an object's own space through each
 * parent's scale, rotation and position to the content space, and back. The other tests cover
 * membership of the tree and the sizes that images get with and without a file.
 */
#include "engine/Display.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {
// Compares with a small tolerance, because rotation brings in rounding errors.
void expectBounds(const Bounds& b, double x0, double y0, double x1, double y1) {
    EXPECT_NEAR(b.xMin, x0, 1e-6);
    EXPECT_NEAR(b.yMin, y0, 1e-6);
    EXPECT_NEAR(b.xMax, x1, 1e-6);
    EXPECT_NEAR(b.yMax, y1, 1e-6);
}
} // namespace

TEST(ContentBounds, FollowAnchorsRotationAndTheWholeChain) {
    auto stage = std::make_shared<Group>();
    auto outer = std::make_shared<Group>();
    stage->insert(outer);
    outer->setPosition(100, 200);
    outer->setScale(2, 2);
    auto inner = std::make_shared<Group>();
    outer->insert(inner);
    inner->setPosition(10, 0);
    inner->rotation = 90; // clockwise: +x goes to +y
    auto r = std::make_shared<RectShape>(40, 20);
    inner->insert(r);
    // Puts the local origin at the rectangle's top left corner, so it spans 0 to 40 and 0 to 20
    // instead of lying evenly round the origin.
    r->setAnchor(0, 0);

    // Rect (0..40, 0..20) turned by 90 degrees is (-20..0, 0..40) in inner, then +10 in x,
    // then doubled and moved by (100, 200).
    expectBounds(r->contentBounds(), 100 + 2 * -10, 200, 100 + 2 * 10, 200 + 2 * 40);
    // The rectangle is all that outer holds, so the group's bounds are the same box: x from 100 -
    // 20 to 100 + 20, y from 200 to 200 + 80.
    expectBounds(outer->contentBounds(), 80, 200, 120, 280);
    // The point (40, 0) turns to (0, 40), moves to (10, 40) in outer, doubles to (20, 80) and ends
    // at (120, 280).
    const Vec2 p = r->localToContent(40, 0);
    EXPECT_NEAR(p.x, 120, 1e-6);
    EXPECT_NEAR(p.y, 280, 1e-6);
    const Vec2 back = r->contentToLocal(120, 280);
    EXPECT_NEAR(back.x, 40, 1e-6);
    EXPECT_NEAR(back.y, 0, 1e-6);
}

TEST(ContentBounds, AnchoredGroupIsPlacedByTheCentreOfItsContent) {
    auto g = std::make_shared<Group>();
    auto a = std::make_shared<RectShape>(10, 10);
    a->setPosition(100, 100);
    auto b = std::make_shared<RectShape>(10, 10);
    b->setPosition(200, 300);
    g->insert(a);
    g->insert(b);
    g->anchorChildren = true;
    g->setPosition(384, 568);
    // Content spans (95..205, 95..305); its centre lands on the group's position.
    const Bounds cb = g->contentBounds();
    EXPECT_NEAR(cb.centre().x, 384, 1e-6);
    EXPECT_NEAR(cb.centre().y, 568, 1e-6);
    g->setScale(0.5, 0.5); // scales about that centre
    EXPECT_NEAR(g->contentBounds().centre().x, 384, 1e-6);
    // The content is 205 - 95 = 110 wide, and half of that is 55.
    EXPECT_NEAR(g->contentBounds().width(), 55, 1e-6);
}

TEST(DisplayTree, RemovedObjectsAreInertAndReparentingMoves) {
    auto stage = std::make_shared<Group>();
    auto view = std::make_shared<Group>();
    auto other = std::make_shared<Group>();
    stage->insert(view);
    stage->insert(other);
    auto img = std::make_shared<RectShape>(10, 10);
    view->insert(img);
    other->insert(img); // moving, not copying
    EXPECT_EQ(view->numChildren(), 0u);
    EXPECT_EQ(img->parent(), other);
    img->toBack();
    img->addEventListener("tap", makeHandler([](const Event&) { return true; }));
    // Removing the group takes the image inside it along, listeners included.
    other->removeSelf();
    EXPECT_TRUE(img->isRemoved());
    EXPECT_FALSE(img->hasEventListener("tap"));
    EXPECT_FALSE(img->hitTest(0, 0));
    // The view itself is still on the stage, so the refusal comes from the image's own state.
    view->insert(img); // a removed object cannot come back
    EXPECT_EQ(view->numChildren(), 0u);
    // The stage is the view's parent; taking it in would make the tree contain itself.
    view->insert(stage); // no cycles
    EXPECT_EQ(view->numChildren(), 0u);
}

TEST(DisplayFactory, ImageSizesComeFromThePngHeader) {
    const auto dir = std::filesystem::temp_directory_path() / "pea_display_test";
    std::filesystem::create_directories(dir);
    // A 3 x 7 PNG header is enough: only the IHDR chunk is read.
    const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D',
                                 'R',  0,   0,   0,   3,    0,    0,    0,    7, 8, 6, 0,  0,   0};
    {
        std::FILE* f = std::fopen((dir / "tiny.png").string().c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(png, 1, sizeof png, f);
        std::fclose(f);
    }
    // File names given to the factory are looked up under this directory.
    Display d(dir);
    auto img = d.newImage(nullptr, "tiny.png");
    EXPECT_EQ(img->width(), 3);
    EXPECT_EQ(img->height(), 7);
    EXPECT_FALSE(img->missing);
    // A file that is not there still gives a usable object, marked as missing and with a
    // placeholder size, so callers get no null.
    auto missing = d.newImage(nullptr, "nope.png");
    EXPECT_TRUE(missing->missing);
    EXPECT_EQ(missing->width(), Display::kPlaceholderSize);
    // Here the caller states the size, and it holds even though the file is missing.
    auto sized = d.newImageRect(nullptr, "nope.png", 50, 20);
    EXPECT_EQ(sized->width(), 50);
}

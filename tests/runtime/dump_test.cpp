// The display-tree dump that scripts read.

#include "engine/Runtime.hpp"
#include "engine/platform/TreeDump.hpp"
#include "testRuntime.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Builds a small tree whose dumped values can be worked out by hand: a moved and scaled group
// holding a turned, half-transparent image, and beside it a hidden text.
struct Board : Scene {
    void create(const Fields&) override {
        auto g = std::make_shared<Group>();
        g->name = "panel";
        g->setPosition(100, 50);
        g->setScale(2, 2);
        view->insert(g);
        auto img = std::make_shared<Image>("assets/images/x.png", 10, 20, true);
        img->rotation = 90;
        img->alpha = 0.5;
        // The image is given no position of its own, so its centre falls on the group's point
        // (100, 50).
        g->insert(img);
        auto t = std::make_shared<Text>();
        t->text = "12";
        t->font = "digital-7.ttf";
        t->fontSize = 30;
        t->isVisible = false;
        view->insert(t);
    }
};

TEST(TreeDump, CurrentSceneWithEveryObjectsState) {
    auto runtime = testing_support::makeRuntime();
    Runtime& rt = *runtime;
    // With no scene entered yet, the dump still gives a result, whose view is null.
    EXPECT_TRUE(platform::dumpScene(rt)["view"].is_null());
    rt.scenes().registerScene("scenes.board", [] { return std::make_unique<Board>(); });
    rt.scenes().gotoScene("scenes.board");
    // The scene change is carried out during this frame, which is also the one the frame field
    // counts.
    rt.frame();

    const auto j = platform::dumpScene(rt);
    EXPECT_EQ(j["scene"], "scenes.board");
    EXPECT_EQ(j["frame"], 1);
    // Children come in the order of insertion: the group first, then the text.
    const auto& kids = j["view"]["children"];
    ASSERT_EQ(kids.size(), 2u);
    const auto& panel = kids[0];
    EXPECT_EQ(panel["kind"], "group");
    EXPECT_EQ(panel["name"], "panel");
    EXPECT_EQ(panel["xScale"], 2);
    const auto& img = panel["children"][0];
    EXPECT_EQ(img["kind"], "image");
    EXPECT_EQ(img["file"], "assets/images/x.png");
    EXPECT_EQ(img["missing"], true);
    EXPECT_EQ(img["rotation"], 90);
    EXPECT_EQ(img["alpha"], 0.5);
    // Bounds on the stage: rotated to 20 x 10, then doubled, around (100, 50).
    EXPECT_NEAR(img["bounds"]["xMin"].get<double>(), 80, 1e-9);
    // Doubling makes the turned image 40 x 20, so x runs from 100 - 20 to 100 + 20 and y from 50 -
    // 10 to 50 + 10.
    EXPECT_NEAR(img["bounds"]["xMax"].get<double>(), 120, 1e-9);
    EXPECT_NEAR(img["bounds"]["yMin"].get<double>(), 40, 1e-9);
    EXPECT_NEAR(img["bounds"]["yMax"].get<double>(), 60, 1e-9);
    const auto& text = kids[1];
    EXPECT_EQ(text["kind"], "text");
    EXPECT_EQ(text["text"], "12");
    EXPECT_EQ(text["font"], "digital-7.ttf");
    // A hidden object is still listed, so a script that reads the dump has to look at this flag.
    EXPECT_EQ(text["isVisible"], false);
}

} // namespace

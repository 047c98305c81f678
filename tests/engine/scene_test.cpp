#include "testRuntime.hpp"

#include <gtest/gtest.h>

#include "engine/Console.hpp"

using namespace engine;

namespace {

std::vector<std::string> journal;

struct Probe : Scene {
    explicit Probe(std::string n) : label(std::move(n)) {}
    std::string label;
    // "label.moment", with ":level" when the params carry one.
    void note(const char* moment, const Fields& p) {
        std::string entry = label + moment;
        if (p.count("level")) entry.append(":").append(p.at("level").toString());
        journal.push_back(std::move(entry));
    }
    void create(const Fields& p) override {
        note(".create", p);
        box = std::make_shared<RectShape>(10, 10);
        view->insert(box);
    }
    void show(const Fields& p) override { note(".show", p); }
    void hide() override { journal.push_back(label + ".hide"); }
    void destroy() override { journal.push_back(label + ".destroy"); }
    RectRef box;
};

void registerProbes(SceneManager& m) {
    for (const char* n : {"a", "b"})
        m.registerScene(n, [n] { return std::make_unique<Probe>(n); });
}

} // namespace

TEST(Scenes, MomentsInOrderWithParamsAndRecycling) {
    journal.clear();
    auto rt = testing_support::makeRuntime();
    registerProbes(rt->scenes());
    ASSERT_TRUE(rt->scenes().gotoScene("a"));
    EXPECT_EQ(rt->scenes().currentSceneName(), ""); // carried out at the next frame
    rt->frame();
    EXPECT_EQ(rt->scenes().currentSceneName(), "a");
    EXPECT_EQ(journal, (std::vector<std::string>{"a.create", "a.show"}));
    auto firstBox = static_cast<Probe*>(rt->scenes().currentScene())->box;

    journal.clear();
    rt->scenes().gotoScene("b", Effect::Fade, {{"level", 3}}, 300);
    rt->frame();
    EXPECT_EQ(rt->scenes().currentSceneName(), "b");
    EXPECT_EQ(journal, (std::vector<std::string>{"b.create:3"}));
    EXPECT_TRUE(rt->scenes().inTransition());
    rt->advance(300 - 1000.0 / 30); // not finished yet
    EXPECT_EQ(journal.size(), 1u);
    rt->frame();
    // The old scene is hidden and destroyed before the new one is shown.
    EXPECT_EQ(journal, (std::vector<std::string>{"b.create:3", "a.hide", "a.destroy", "b.show:3"}));
    EXPECT_TRUE(firstBox->isRemoved());

    journal.clear();
    rt->scenes().gotoScene("a", Effect::SlideLeft);
    rt->advance(SceneManager::kDefaultEffectTime + 100);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.create", "b.hide", "b.destroy", "a.show"}));
    EXPECT_NE(static_cast<Probe*>(rt->scenes().currentScene())->box, firstBox); // built anew
    EXPECT_EQ(rt->scenes().currentScene()->view->x, 0);
}

// Where a scene's resources arrive after start-up (the browser's packages), a change to it
// waits, the current scene going on and the wait told, until the platform has them; the
// latest change asked for meanwhile is the one carried out.
TEST(Scenes, AChangeWaitsForTheScenesResources) {
    journal.clear();
    auto rt = testing_support::makeRuntime();
    registerProbes(rt->scenes());
    bool bIn = false;
    rt->platform().setSceneResourcesCheck(
        [&](const std::string& name) { return (name != "b" || bIn) && name != "c"; });
    rt->scenes().gotoScene("a");
    rt->frame();
    journal.clear();
    rt->scenes().gotoScene("b", Effect::Fade, {{"level", 2}});
    for (int i = 0; i < 10; ++i)
        rt->frame();
    EXPECT_EQ(rt->scenes().currentSceneName(), "a");
    EXPECT_TRUE(rt->scenes().waitingForResources());
    EXPECT_TRUE(journal.empty());
    bIn = true;
    rt->frame();
    EXPECT_FALSE(rt->scenes().waitingForResources());
    EXPECT_EQ(rt->scenes().currentSceneName(), "b");
    EXPECT_EQ(journal, (std::vector<std::string>{"b.create:2"}));

    // A later change to a scene that is in goes at once, the waiting one dropped.
    rt->scenes().registerScene("c", [] { return std::make_unique<Probe>("c"); });
    rt->advance(SceneManager::kDefaultEffectTime + 100);
    rt->scenes().gotoScene("c");
    rt->frame();
    EXPECT_TRUE(rt->scenes().waitingForResources());
    rt->scenes().gotoScene("a");
    rt->frame();
    EXPECT_FALSE(rt->scenes().waitingForResources());
    EXPECT_EQ(rt->scenes().currentSceneName(), "a");
}

TEST(Scenes, UnknownSceneStaysAndTouchesWaitForTheTransition) {
    journal.clear();
    auto rt = testing_support::makeRuntime();
    registerProbes(rt->scenes());
    rt->scenes().gotoScene("a");
    rt->frame();
    console::Capture cap;
    EXPECT_FALSE(rt->scenes().gotoScene("scene_nowhere"));
    rt->frame();
    EXPECT_EQ(rt->scenes().currentSceneName(), "a");
    EXPECT_EQ(cap.lines().size(), 1u);

    int taps = 0;
    auto* a = static_cast<Probe*>(rt->scenes().currentScene());
    a->box->addEventListener("tap", makeHandler([&](const Event&) { return ++taps > 0; }));
    rt->scenes().gotoScene("b", Effect::Fade);
    rt->frame();
    rt->input().tap(0, 0); // mid-transition: dropped
    rt->frame();
    EXPECT_EQ(taps, 0);
}

// A change asked for at any step of a frame stops the scene left in that frame: its tweens,
// timers and listeners of its tags do not run, even when they fall due in the same frame.
TEST(Scenes, NothingOfTheSceneLeftRunsOnceAChangeIsAsked) {
    auto rt = testing_support::makeRuntime();
    for (const char* n : {"a", "b"})
        rt->scenes().registerScene(n, [n] {
            auto s = std::make_unique<Probe>(n);
            s->tags = {std::string(n) + "-tag"};
            return s;
        });
    rt->scenes().recycleOnSceneChange = false;
    ASSERT_TRUE(rt->scenes().gotoScene("a", Effect::None));
    rt->frame();
    std::vector<std::string> ran;
    std::vector<std::string> leaving;
    rt->bus().addEventListener("sceneLeaving",
                               makeListener([&](const Event& e) { leaving.push_back(e.string("tag")); }));

    // Due in the next frame: a delay that asks for the change, then one of the scene's own.
    rt->tweens().delay({.time = 30, .onComplete = [&] {
                            ran.push_back("asks");
                            rt->scenes().gotoScene("b", Effect::Fade);
                        }});
    rt->tweens().delay({.time = 30, .tag = "a-tag", .onComplete = [&] { ran.push_back("a-tween"); }});
    rt->timers().performWithDelay(
        40, [&] { ran.push_back("a-timer"); }, 1, "a-tag");
    rt->tweens().delay({.time = 60, .tag = "a-tag", .onComplete = [&] { ran.push_back("a-later"); }});
    rt->advance(1000);
    EXPECT_EQ(ran, std::vector<std::string>{"asks"});
    EXPECT_EQ(leaving, std::vector<std::string>{"a-tag"});
    EXPECT_EQ(rt->scenes().currentSceneName(), "b");

    // A kept scene entered again picks up where it stopped.
    rt->scenes().gotoScene("a", Effect::None);
    rt->advance(100);
    EXPECT_EQ(ran, (std::vector<std::string>{"asks", "a-timer", "a-later"}));
}

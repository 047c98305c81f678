// First-step hints: the map's "tap your egg" and the claw's goal show until the player has done
// what they say once, which is kept in a file of its own beside the player record and holds
// across a restart of the game (a reload of the page).
#include "FlowFixture.hpp"

#include "engine/Console.hpp"
#include "engine/Files.hpp"
#include "main/globals.hpp"
#include "scenes/scene_claw.hpp"
#include "scenes/scene_map.hpp"
#include "scenes/scene_menu.hpp"
#include "utility/firstSteps.hpp"

#include <fstream>

using namespace game;
using testing_support::FlowFixture;

class FirstSteps : public FlowFixture {
protected:
    void SetUp() override { start(); }
    // The game started again on the same documents folder, as a reload of the page does.
    void reload() {
        runtime.reset();
        installRuntime(nullptr);
        start();
    }
    scene_map& map() { return static_cast<scene_map&>(*rt().scenes().currentScene()); }
    void toMap() {
        ASSERT_TRUE(runUntilScene("scene_menu"));
        tapObject(static_cast<scene_menu&>(*rt().scenes().currentScene()).asset("button_play"));
        ASSERT_TRUE(runUntilScene("scene_map"));
    }
    engine::GroupRef clawHint() {
        TARGET_SCENE = "scene_claw";
        go("scene_clean");
        EXPECT_TRUE(runUntilScene("scene_claw"));
        return static_cast<scene_claw&>(*rt().scenes().currentScene()).hint();
    }
    static std::vector<std::string> lines(const engine::GroupRef& hint) {
        std::vector<std::string> out;
        for (const auto& c : hint->children())
            if (c->name == "hint_text") out.push_back(static_cast<engine::Text&>(*c).text);
        return out;
    }
    std::string read(const std::string& file) {
        std::ifstream in(documents / file);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(FirstSteps, TheTokenHintShowsUntilTheTokenIsTappedOnceAndNeverAgainAfterAReload) {
    toMap();
    ASSERT_TRUE(map().hint());
    EXPECT_EQ(lines(map().hint()), std::vector<std::string>{"tap your egg"});
    // It points down at the token from above it, and lies under the wheel that the tap opens.
    engine::ObjectRef arrow;
    for (const auto& c : map().hint()->children())
        if (c->name == "hint_arrow") arrow = c;
    ASSERT_TRUE(arrow);
    EXPECT_NEAR(arrow->x, map().token()->x, 1e-6);
    EXPECT_LT(arrow->contentBounds().yMax, map().token()->contentBounds().yMin + 20);
    EXPECT_LT(map().view->indexOf(*map().hint()), map().view->indexOf(*map().overlay()));

    // Not done yet: a reload shows it again.
    reload();
    toMap();
    ASSERT_TRUE(map().hint());
    const std::string record = read(fileParsing::kRecordFile);

    tapObject(map().token());
    EXPECT_TRUE(map().overlay()->isVisible);
    EXPECT_FALSE(map().hint()) << "the hint goes with the tap";
    EXPECT_NE(read(firstSteps::kFile).find("\"tap_token\": true"), std::string::npos);
    EXPECT_EQ(read(fileParsing::kRecordFile), record); // the record's format is untouched

    // Back on the map in the same run, and after a reload: no hint.
    go("scene_menu");
    go("scene_map");
    EXPECT_FALSE(map().hint());
    reload();
    toMap();
    EXPECT_FALSE(map().hint());
}

TEST_F(FirstSteps, TheClawSaysWhatWinsUntilTheFirstWin) {
    auto hint = clawHint();
    ASSERT_TRUE(hint);
    EXPECT_EQ(lines(hint), (std::vector<std::string>{"Drop 3 eggs in the", "PRIZE chute to win!"}));
    // An egg in: the hint has said its piece in this game, but the next game says it again.
    dispatch("item_dropped");
    rt().frame();
    EXPECT_FALSE(static_cast<scene_claw&>(*rt().scenes().currentScene()).hint());
    reload();
    ASSERT_TRUE(clawHint());

    dispatch("item_dropped");
    dispatch("item_dropped");
    dispatch("item_dropped"); // the third: the game is won
    rt().advance(1000);
    reload();
    EXPECT_FALSE(clawHint());
    // Each hint keeps its own step: the map's still shows.
    go("scene_map");
    EXPECT_TRUE(map().hint());
}

TEST_F(FirstSteps, AnUnreadableHintsFileIsToldOnceAndTheHintsShowAgain) {
    for (const std::string bad : {"{\"tap_token\": tru", "[true]", "{\"tap_token\": \"yes\"}"}) {
        SCOPED_TRACE(bad);
        std::ofstream(documents / firstSteps::kFile) << bad;
        engine::console::Capture lines;
        reload();
        toMap();
        EXPECT_TRUE(map().hint());
        size_t told = 0;
        for (const auto& l : lines.lines())
            told += l.rfind("HINTS FILE IGNORED: ", 0) == 0;
        EXPECT_EQ(told, bad.front() == '{' && bad.back() == '}' ? 0u : 1u);
        tapObject(map().token()); // written afresh, valid
        reload();
        toMap();
        EXPECT_FALSE(map().hint());
        std::filesystem::remove(documents / firstSteps::kFile);
    }
}

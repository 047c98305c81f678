// The map's picker wheel against the real game scenes: five spins through touches lead into each
// of the five games once, and every game is left again through its pause popup.
#include "FlowFixture.hpp"

#include "gameplay/optionsMenu.hpp"
#include "main/globals.hpp"
#include "scenes/scene_map.hpp"

#include <algorithm>
#include <functional>

using namespace game;
using testing_support::FlowFixture;

namespace {

const std::vector<std::string> kGameScenes{"scene_claw", "scene_coinroll", "scene_pinball", "scene_plinko",
                                           "scene_wheel"};

// The first shown object under the group that sends the given event when touched.
engine::ObjectRef findSender(const engine::GroupRef& group, const std::string& event) {
    for (const auto& c : group->children()) {
        if (!c->isVisible) continue;
        auto it = c->props.find("dispatch");
        if (it != c->props.end() && it->second.isString() && it->second.asString() == event) return c;
        if (c->kind() == engine::Kind::Group)
            if (auto found = findSender(std::static_pointer_cast<engine::Group>(c), event)) return found;
    }
    return nullptr;
}

} // namespace

class GameCycleFlow : public FlowFixture {
protected:
    void SetUp() override {
        start();
        for (const auto& s : kGameScenes)
            if (!rt().scenes().hasScene(sceneId(s))) GTEST_SKIP() << s << " is not registered yet";
    }
};

TEST_F(GameCycleFlow, FiveSpinsOfTheMapsWheelEnterEachGameOnce) {
    go("scene_map");
    std::vector<std::string> entered;
    for (int spin = 0; spin < 5; ++spin) {
        SCOPED_TRACE(spin);
        spinMapWheel(15 + spin * 10);
        ASSERT_TRUE(static_cast<scene_map&>(*rt().scenes().currentScene()).spinning());
        rt().advance(1000 + 2200 + 400);
        const std::string game = TARGET_SCENE;
        ASSERT_TRUE(runUntilScene("scene_clean"));
        ASSERT_TRUE(runUntilScene(game, 2000)) << "the hand-off did not enter " << game;
        entered.push_back(game);

        // Out again through the game's pause button and the popup's quit.
        auto pause = findSender(rt().scenes().currentScene()->view, "options_hit");
        ASSERT_TRUE(pause) << game << " has no pause button";
        tapObject(pause);
        ASSERT_TRUE(optionsMenu::group()) << game << ": the pause button opened no popup";
        std::shared_ptr<engine::DisplayObject> quit;
        for (const auto& c : optionsMenu::group()->children())
            if (c->name == "quit") quit = c;
        ASSERT_TRUE(quit);
        tapObject(quit);
        ASSERT_TRUE(runUntilScene("scene_map")) << "no way back from " << game;
    }
    std::sort(entered.begin(), entered.end());
    EXPECT_EQ(entered, kGameScenes);
    EXPECT_TRUE(listPlayedGames->empty()); // the next spin starts a new cycle
}

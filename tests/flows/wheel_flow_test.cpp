// The prize wheel game played through touches on its real layout and art, from the map's
// hand-off to the win popup; where the wheel stops is checked against the art's segment table,
// both by the geometry of the pointer over the turned wheel and by the pixels drawn under it.
#include "FlowFixture.hpp"

#include "config/wheelGeometry.hpp"
#include "engine/platform/FontLibrary.hpp"
#include "engine/platform/OffscreenTarget.hpp"
#include "gameplay/optionsMenu.hpp"
#include "gameplay/winMenu.hpp"
#include "main/globals.hpp"
#include "scenes/scene_map.hpp"
#include "scenes/scene_wheel.hpp"
#include "utility/fileParsing.hpp"

#include <nlohmann/json.hpp>

#include <fstream>

using namespace game;
using testing_support::FlowFixture;
namespace wg = game::wheelGeometry;

class WheelFlow : public FlowFixture {
protected:
    void SetUp() override {
        start();
        listen({"button_sound", "wheel_spin_sound", "wheel_crowd_sound", "showBannerAd", "win_egg_sound"});
    }
    scene_wheel& wheel() { return static_cast<scene_wheel&>(*rt().scenes().currentScene()); }
    void enterWheel() {
        TARGET_SCENE = "scene_wheel";
        go("scene_clean");
        ASSERT_TRUE(runUntilScene("scene_wheel"));
    }
    void pressSpin() { tapObject(wheel().asset("spin")); }
    // Runs frames until the given number of eggs has popped up (the wheel has just come to rest).
    void untilEggs(std::size_t n) {
        for (int i = 0; i < 200 && wheel().wonEggs().size() < n; ++i)
            rt().frame();
        ASSERT_EQ(wheel().wonEggs().size(), n);
    }
    // Makes the next whole number drawn from 1 to 8 equal k, by reseeding the shared generator.
    void nextSegmentDraw(int k) {
        for (std::uint64_t s = 1; s < 10000; ++s) {
            engine::Random probe;
            probe.fixSeed(s);
            if (probe.integer(1, 8) == k) {
                rt().random().fixSeed(s);
                return;
            }
        }
        FAIL() << "no seed draws " << k;
    }

    // The segment of the art's table that lies under the pointer's tip, as the scene has placed
    // the pointer and turned the wheel.
    std::size_t segmentUnderPointer() {
        auto wedge = wheel().asset("wedge");
        const auto tipPx = wg::wedgeTipInPicture();
        // Local coordinates have the anchor point as their origin.
        const engine::Vec2 tip = wedge->localToContent(tipPx.x - wedge->anchorX * wedge->width(),
                                                       tipPx.y - wedge->anchorY * wedge->height());
        const engine::Vec2 inPicture = wheel().wheel()->contentToLocal(tip.x, tip.y);
        return wg::segmentAt(std::atan2(inPicture.y, inPicture.x) * 180 / M_PI);
    }
    // The segment whose band colour is drawn beside the pointer's tip, on both sides of it.
    std::vector<std::size_t> segmentsDrawnAtPointer() {
        engine::platform::OffscreenTarget target(
            PEA_TEST_RESOURCES, std::make_shared<engine::platform::FontLibrary>(PEA_TEST_RESOURCES),
            static_cast<int>(rt().contentWidth()), static_cast<int>(rt().contentHeight()));
        target.renderer().render(*rt().stage());
        std::vector<std::size_t> found;
        const double bandMiddle = (wg::kBandInnerRadius + wg::kRimInnerRadius) / 2;
        for (double side : {-12.0, 12.0}) {
            const auto p = wg::aroundWheel(bandMiddle, wg::pointerAngle() + side);
            const SDL_Color c = target.pixel(static_cast<int>(p.x), static_cast<int>(p.y));
            std::size_t best = 0;
            double bestDistance = 1e9;
            for (std::size_t i = 0; i < wg::kSegments.size(); ++i) {
                const auto want = wg::kSegments[i].bandColour;
                const double dr = c.r - double(want >> 16 & 0xff), dg = c.g - double(want >> 8 & 0xff),
                             db = c.b - double(want & 0xff);
                const double d = dr * dr + dg * dg + db * db;
                if (d < bestDistance) bestDistance = d, best = i;
            }
            EXPECT_LT(bestDistance, 20.0 * 20.0 * 3) << "no band colour at " << p.x << "," << p.y;
            found.push_back(best);
        }
        return found;
    }
    int ownedInRecordFile() {
        std::ifstream in(documents / fileParsing::kRecordFile);
        const auto record = nlohmann::json::parse(in);
        int n = 0;
        for (int i = 1; i <= NUM_PRIZES; ++i)
            n += record.value("prize" + std::to_string(i), nlohmann::json::object()).value("awarded", false);
        return n;
    }
    int levelInRecordFile() {
        std::ifstream in(documents / fileParsing::kRecordFile);
        return nlohmann::json::parse(in).value("currentLevel", 0);
    }
    std::vector<std::string> popupEggFiles() {
        std::vector<std::string> files;
        for (const auto& c : winMenu::group()->children())
            if (c->kind() == engine::Kind::Image) {
                const auto& f = static_cast<const engine::Image&>(*c).filename;
                if (f.find("_full.png") != std::string::npos && f.find("chocolate") == std::string::npos)
                    files.push_back(f);
            }
        return files;
    }
};

TEST_F(WheelFlow, FromTheMapsHandOffTwoSpinsWinTwoNewPrizesAndALevel) {
    spinIntoOnly("wheel", 7);
    EXPECT_EQ(count("showBannerAd"), 1);
    EXPECT_TRUE(lastFields["showBannerAd"]["isBottom"].asBool());
    EXPECT_EQ(wheel().spinsLeftText()->text, "2");

    for (std::size_t spin = 1; spin <= 2; ++spin) {
        pressSpin();
        EXPECT_EQ(wheel().spinsLeftText()->text, std::to_string(2 - spin));
        untilEggs(spin);
        // At rest: the egg that pops up is the one of the segment under the pointer.
        const EggKind won = wheel().wonEggs().back();
        const std::size_t under = segmentUnderPointer();
        EXPECT_EQ(wg::kSegments[under].eggKind, won) << "spin " << spin;
        EXPECT_EQ(segmentsDrawnAtPointer(), std::vector<std::size_t>(2, under)) << "spin " << spin;
        auto egg = wheel().eggPictures().back();
        EXPECT_EQ(egg->filename, "assets/images/eggs/" + won + "_full.png");
        EXPECT_FALSE(egg->missing);
        EXPECT_EQ(egg->x, 255);
        EXPECT_EQ(egg->y, 466);
        EXPECT_EQ(egg->xScale, 0.5);
        rt().advance(scene_wheel::kEggFlightMs + 50);
        EXPECT_EQ(egg->x, wg::kEggRestPlaces[spin - 1].x);
        EXPECT_EQ(egg->y, wg::kEggRestPlaces[spin - 1].y);
    }
    ASSERT_TRUE(winMenu::group());
    const auto& won = wheel().wonEggs();
    EXPECT_EQ(count("wheel_spin_sound"), 2 + 1); // the map's picker spun once too
    rt().advance(3000);
    EXPECT_EQ(ownedInRecordFile(), 2);
    EXPECT_EQ(levelInRecordFile(), 8);
    EXPECT_EQ(won.size(), 2u);
    tapObject(winMenu::quitButton());
    ASSERT_TRUE(runUntilScene("scene_map"));
}

// Every stop angle of the table rests its own segment under the pointer; the draws are forced so
// that four games visit all eight segments, the fifth wins one kind twice.
TEST_F(WheelFlow, EverySegmentStopsUnderThePointerAndAKindCanBeWonTwice) {
    for (const auto& pair : std::vector<std::pair<int, int>>{{1, 2}, {3, 4}, {5, 6}, {7, 8}, {4, 4}}) {
        SCOPED_TRACE(testing::Message() << pair.first << "," << pair.second);
        enterWheel();
        const int draws[] = {pair.first, pair.second};
        for (std::size_t spin = 0; spin < 2; ++spin) {
            pressSpin();
            nextSegmentDraw(draws[spin]); // the press has played its sounds; the next draw picks the segment
            untilEggs(spin + 1);
            const auto expected = static_cast<std::size_t>(draws[spin] - 1);
            EXPECT_EQ(wheel().wonEggs().back(), wg::kSegments[expected].eggKind);
            EXPECT_EQ(segmentUnderPointer(), expected);
            EXPECT_NEAR(std::fmod(wheel().wheel()->rotation, 360), wg::kSegments[expected].stopAngle, 1e-9);
            EXPECT_EQ(segmentsDrawnAtPointer(), std::vector<std::size_t>(2, expected));
            rt().advance(scene_wheel::kEggFlightMs + 50);
        }
        ASSERT_TRUE(winMenu::group());
        std::vector<std::string> want;
        for (int k : {pair.first, pair.second})
            want.push_back("assets/images/eggs/" + std::string(wg::kSegments[k - 1].eggKind) + "_full.png");
        EXPECT_EQ(popupEggFiles(), want); // both eggs, in spin order, a kind won twice included
    }
}

TEST_F(WheelFlow, PressesDuringASpinOnlyClickAndTheCrowdCheersOnlyTheFirstEgg) {
    enterWheel();
    auto spin = wheel().asset("spin");
    pressSpin();
    const double pressed = rt().now();
    EXPECT_EQ(spin->xScale, 1); // the pulse stops at rest size
    // Presses in the fast turn, the slow turn and the egg's flight.
    for (double at : {300.0, 1500.0, 3100.0}) {
        rt().advance(pressed + at - rt().now());
        const int clicks = count("button_sound");
        pressSpin();
        EXPECT_EQ(count("button_sound"), clicks + 1);
        EXPECT_EQ(count("wheel_spin_sound"), 1);
        EXPECT_EQ(wheel().spinsLeft(), 1);
        EXPECT_EQ(wheel().spinsLeftText()->text, "1");
    }
    untilEggs(1);
    EXPECT_EQ(count("wheel_crowd_sound"), 1);
    rt().advance(scene_wheel::kEggFlightMs + 50);
    EXPECT_FALSE(wheel().spinning());
    EXPECT_EQ(wheel().asset("spin")->props.count("handle"), 1u); // pulsing again

    pressSpin();
    EXPECT_EQ(wheel().spinsLeftText()->text, "0");
    rt().advance(1500);
    pressSpin(); // during the last spin
    EXPECT_EQ(wheel().spinsLeftText()->text, "0");
    untilEggs(2);
    EXPECT_EQ(count("wheel_crowd_sound"), 1); // not after the second egg
    rt().advance(scene_wheel::kEggFlightMs + 50);
    ASSERT_TRUE(winMenu::group());
    // A stray spin command once the game is won changes nothing either.
    dispatch("spin_hit");
    EXPECT_EQ(wheel().spinsLeft(), 0);
    EXPECT_EQ(wheel().spinsLeftText()->text, "0");
    EXPECT_EQ(count("wheel_spin_sound"), 2);
    EXPECT_EQ(count("win_egg_sound"), 1);
}

TEST_F(WheelFlow, MapButtonLeadsToTheMainMenu) {
    enterWheel();
    tapObject(wheel().asset("button_map"));
    EXPECT_EQ(count("button_sound"), 1);
    ASSERT_TRUE(runUntilScene("scene_menu"));
}

// The pause popup holds a spinning wheel where it is; resumed, the spin goes on and lands its
// egg. Restart builds the game afresh through the hand-off.
TEST_F(WheelFlow, PauseHoldsTheSpinAndRestartStartsTheWheelAgain) {
    enterWheel();
    pressSpin();
    rt().advance(300);
    tapObject(wheel().asset("button_pause"));
    ASSERT_TRUE(optionsMenu::group());
    const double angle = wheel().wheel()->rotation;
    rt().advance(8000);
    EXPECT_EQ(wheel().wheel()->rotation, angle);
    EXPECT_TRUE(wheel().wonEggs().empty());
    EXPECT_TRUE(wheel().spinning());
    tap(384, 397.6); // resume
    ASSERT_FALSE(optionsMenu::group());
    untilEggs(1);
    rt().advance(scene_wheel::kEggFlightMs + 50);
    EXPECT_FALSE(wheel().spinning());
    tapObject(wheel().asset("button_pause"));
    ASSERT_TRUE(optionsMenu::group());
    std::shared_ptr<engine::DisplayObject> restart;
    for (const auto& c : optionsMenu::group()->children())
        if (c->name == "restart") restart = c;
    ASSERT_TRUE(restart);
    tapObject(restart);
    ASSERT_TRUE(runUntilScene("scene_clean"));
    ASSERT_TRUE(runUntilScene("scene_wheel"));
    EXPECT_EQ(wheel().spinsLeft(), 2);
    EXPECT_TRUE(wheel().wonEggs().empty());
    EXPECT_EQ(wheel().wheel()->rotation, 0);
}

/*
 * Plays the menu and the map through simulated touches and checks what the player would see, hear
 * and be sent to. One fixture waits until the menu is current; the other only starts the game, and
 * its tests store a level before they enter the map. Saved data, the mute flags, the target scene
 * and the played-games list outlive a single scene, so later steps in a test build on earlier
 * ones. A map test opens the wheel by its token, drags along an arc, then advances the clock in
 * the steps of a spin.
 */
#include "FlowFixture.hpp"

#include "config/sharedGeometry.hpp"
#include "main/gallery.hpp"
#include "main/globals.hpp"
#include "scenes/scene_map.hpp"
#include "scenes/scene_menu.hpp"
#include "utility/factory.hpp"
#include "utility/fileParsing.hpp"

using namespace game;
using testing_support::FlowFixture;

class MenuFlow : public FlowFixture {
protected:
    void SetUp() override {
        start();
        listen({"button_sound", "menu_music", "button_music", "showBannerAd", "hideAd", "wheel_spin_sound"});
        ASSERT_TRUE(runUntilScene("scene_menu"));
    }
    // The cast is unchecked, so call this only while the menu is the current scene. It looks the
    // scene up at each call, so it stays right after a trip to the map and back.
    scene_menu& menu() { return static_cast<scene_menu&>(*rt().scenes().currentScene()); }
    // The gallery must be open. The pictures come in child order, so index 0 on page 1 is prize1
    // and index 6 is prize7; the cast relies on a page holding nothing but images.
    std::vector<engine::ImageRef> pagePictures(int page) {
        std::vector<engine::ImageRef> out;
        for (const auto& c : gallery::overlay()->children())
            if (c->name == "page" + std::to_string(page))
                for (const auto& p : static_cast<engine::Group&>(*c).children())
                    out.push_back(std::static_pointer_cast<engine::Image>(p));
        return out;
    }
    // What a count along the gallery's bottom reads (its front text).
    std::string shownText(const std::string& name) {
        for (const auto& c : gallery::overlay()->children())
            if (c->name == name) return std::static_pointer_cast<factory::ShadowText>(c)->front->text;
        // A missing text gives a readable mismatch in the caller's comparison instead of a crash.
        return "(none)";
    }
};

TEST_F(MenuFlow, PlayClicksFirstThenSlidesToTheMap) {
    tapObject(menu().asset("button_play"));
    ASSERT_GE(count("button_sound"), 1);
    EXPECT_EQ(heard.front().first, "button_sound");
    // Each heard event is paired with the scene that was current when it came, which is how the
    // order of click and change is proved.
    EXPECT_EQ(heard.front().second, sceneId("scene_menu")); // before the change starts
    ASSERT_TRUE(runUntilScene("scene_map"));
    EXPECT_EQ(count("hideAd"), 1);
}

TEST_F(MenuFlow, GalleryShowsBlanksAndOwnedPrizesAndTurnsPages) {
    // The award is saved before the gallery opens, so page 1 mixes one owned prize with blanks.
    auto r = fileParsing::getUserData();
    r["prize7"]["awarded"] = true;
    fileParsing::saveShopData(r);
    tapObject(menu().asset("button_gallery"));
    ASSERT_TRUE(gallery::overlay());
    EXPECT_EQ(gallery::pageCount(), 4);
    auto first = pagePictures(1);
    ASSERT_EQ(first.size(), 30u);
    EXPECT_EQ(first[6]->filename, "assets/images/gallery/awarded/prize7.png");
    EXPECT_EQ(first[0]->filename, "assets/images/gallery/blank/prize1.png");
    for (const auto& p : first)
        EXPECT_NEAR(std::max(p->width() * p->xScale, p->height() * p->yScale), 110, 1e-9);
    // Column and row centres in the design space.
    EXPECT_NEAR(first[0]->contentBounds().centre().x, 164, 1e-6);
    EXPECT_NEAR(first[29]->contentBounds().centre().y, 882.5, 1e-6);

    const int clicks = count("button_sound");
    // The arrows are found by position: left is the last child but one, right the last. A child
    // added after them breaks this lookup, and the name check below catches it.
    auto left = gallery::overlay()->children()[gallery::overlay()->numChildren() - 2];
    ASSERT_EQ(left->name, "left");
    EXPECT_EQ(shownText("collected"), "1 / 98");
    EXPECT_EQ(shownText("page_number"), "PAGE 1 / 4");
    tapObject(left);
    // Paging wraps round: left from page 1 lands on page 4. With 98 prizes and 30 to a page, three
    // full pages leave 98 - 90 = 8 for the last.
    EXPECT_EQ(gallery::currentPage(), 4);
    EXPECT_EQ(shownText("page_number"), "PAGE 4 / 4");
    EXPECT_EQ(pagePictures(4).size(), 8u);
    EXPECT_EQ(count("button_sound"), clicks + 1);
    tapObject(gallery::overlay()->children().back()); // right: back to page 1
    EXPECT_EQ(gallery::currentPage(), 1);

    // The backdrop keeps touches from the menu; a tap on a picture closes the gallery.
    tap(384, 690); // over the play button
    EXPECT_FALSE(gallery::overlay());
    EXPECT_EQ(scene(), sceneId("scene_menu"));
    // A second more, so that a delayed move to the map would show up too.
    rt().advance(1000);
    EXPECT_EQ(scene(), sceneId("scene_menu"));
}

TEST_F(MenuFlow, GalleryOfANewPlayerIsBlankOnEveryPage) {
    tapObject(menu().asset("button_gallery"));
    for (int page = 1; page <= 4; ++page)
        for (const auto& p : pagePictures(page))
            EXPECT_NE(p->filename.find("/blank/"), std::string::npos);
    tapObject(pagePictures(1)[12]);
    EXPECT_FALSE(gallery::overlay());
}

TEST_F(MenuFlow, SwitchesFollowTheirAlphaAndTheMuteFlags) {
    auto music = menu().asset("button_music");
    tapObject(music);
    EXPECT_EQ(music->alpha, 0.5);
    EXPECT_TRUE(MUSIC_MUTED);
    EXPECT_EQ(lastFields["button_music"]["toggle"].asString(), "off");
    // Back on the menu later: the switch shows the muted look from the flag.
    go("scene_map");
    go("scene_menu");
    auto again = menu().asset("button_music");
    EXPECT_EQ(again->alpha, 0.5);
    EXPECT_FALSE(again->props["toggleOn"].asObject()->isVisible);
    EXPECT_TRUE(again->props["toggleOff"].asObject()->isVisible);
    tapObject(again);
    EXPECT_EQ(again->alpha, 1);
    EXPECT_FALSE(MUSIC_MUTED);
    EXPECT_TRUE(again->props["toggleOn"].asObject()->isVisible);
}

// Off, the sound switch is crossed out, not only dimmed, and a tap on the cross still reaches
// the switch; the crossed look comes back with the flag on the next visit.
TEST_F(MenuFlow, TheSoundSwitchIsCrossedOutWhileOff) {
    // Searches the current view at each call, so it also works after the menu is entered again. A
    // missing picture records a failure, since the false returned would otherwise satisfy the
    // checks that expect no cross.
    const auto crossed = [&] {
        for (const auto& c : menu().view->children())
            if (c->name == "button_sound_off") return c->isVisible;
        ADD_FAILURE() << "no crossed-out picture";
        return false;
    };
    EXPECT_FALSE(crossed());
    tapObject(menu().asset("button_sound"));
    EXPECT_TRUE(SOUND_MUTED);
    EXPECT_TRUE(crossed());
    go("scene_map");
    go("scene_menu");
    EXPECT_TRUE(crossed());
    tapObject(menu().asset("button_sound"));
    EXPECT_FALSE(SOUND_MUTED);
    EXPECT_FALSE(crossed());
}

TEST_F(MenuFlow, DemoButtonAppearsAfterTheEntryAndOpensItsAddress) {
    ASSERT_TRUE(menu().demoButton());
    tapObject(menu().demoButton());
    ASSERT_EQ(rt().platform().openedUrls().size(), 1u);
    EXPECT_EQ(rt().platform().openedUrls()[0], DEMO_GAME_URL);
    tapObject(menu().asset("button_more_games"));
    EXPECT_EQ(rt().platform().openedUrls().back(), MORE_GAMES_LINK);
}

class MapFlow : public FlowFixture {
protected:
    void SetUp() override {
        start();
        listen({"button_sound", "wheel_spin_sound", "hideAd"});
    }
    scene_map& map() { return static_cast<scene_map&>(*rt().scenes().currentScene()); }
    // Changes only the level in the stored record, and saves it before the scene is entered so
    // that the map starts from it.
    void enterMap(int level) {
        auto r = fileParsing::getUserData();
        r["currentLevel"] = level;
        fileParsing::saveShopData(r);
        go("scene_map");
    }
    void openWheel() {
        tapObject(map().token());
        rt().advance(500);
        ASSERT_TRUE(map().overlay()->isVisible);
    }
    // The wheel's own origin in content coordinates, the centre for the arcs that drag it.
    engine::Vec2 wheelCentre() { return map().wheel()->localToContent(0, 0); }
};

TEST_F(MapFlow, TokenStandsOnTheSpaceOfTheLevel) {
    struct Case {
        int level, background;
        double x, y;
    };
    // Levels 14 and 15 lie on either side of the change from the first background to the second.
    // Level 69 expects the same place as 68: the token goes no further.
    for (const Case& c :
         {Case{1, 1, 300, 985}, Case{14, 1, 581, 92}, Case{15, 2, 620, 1059}, Case{27, 3, 236, 1045},
          Case{41, 4, 288, 1073}, Case{54, 5, 564, 1056}, Case{68, 5, 524, 97}, Case{69, 5, 524, 97}}) {
        enterMap(c.level);
        EXPECT_EQ(map().token()->x, c.x) << c.level;
        EXPECT_EQ(map().token()->y, c.y) << c.level;
        const auto& bg = static_cast<const engine::Image&>(*map().view->child(0));
        EXPECT_EQ(bg.filename, "assets/images/background/map" + std::to_string(c.background) + "_dots.png");
        EXPECT_FALSE(bg.missing);
        go("scene_menu");
    }
}

TEST_F(MapFlow, AShortDragDoesNotSpinAndTheWheelCanBeDraggedAgain) {
    enterMap(1);
    openWheel();
    const int clicks = count("button_sound");
    tapObject(map().token()); // the wheel opens once per visit
    EXPECT_EQ(count("button_sound"), clicks);
    const engine::Vec2 c = wheelCentre();
    drag(arc(c, 200, 0, 20, 1)); // one move
    EXPECT_FALSE(map().spinning());
    EXPECT_NEAR(map().wheel()->rotation, 20, 1e-6);
    // Longer than the 1000 + 2200 + 400 ms a spin takes to hand off, so a spin started by mistake
    // would have left the map by now.
    rt().advance(4000);
    EXPECT_EQ(scene(), sceneId("scene_map"));
    EXPECT_NEAR(map().wheel()->rotation, 20, 1e-6);
    // A touch that begins outside the wheel and ends on it does nothing.
    drag({{40, 200}, {c.x + 100, c.y}, {c.x + 120, c.y + 50}});
    EXPECT_FALSE(map().spinning());
    EXPECT_NEAR(map().wheel()->rotation, 20, 1e-6);
}

TEST_F(MapFlow, SpinsComeToRestByTheirDirectionOnAnUnplayedGame) {
    struct Case {
        double from, to, rest;
    };
    // Dragging from 90 to 30 degrees turns the wheel negatively, from 30 to 90 positively. The
    // rest is five full turns that way, 5 * 360 = 1800, plus the angle of the chosen slot.
    for (const Case& c : {Case{90, 30, -1800}, Case{30, 90, 1800}}) {
        enterMap(3);
        openWheel();
        // The first case leaves its game in the list; without this the size checks below would
        // fail in the second.
        listPlayedGames->clear();
        drag(arc(wheelCentre(), 200, c.from, c.to, 6));
        ASSERT_TRUE(map().spinning());
        // The count runs on across both cases: one after the negative spin, which comes first, and
        // two after the positive one.
        EXPECT_EQ(count("wheel_spin_sound"), c.rest < 0 ? 1 : 2);
        // The home button during a spin only clicks.
        const int clicks = count("button_sound");
        tap(70, 1066);
        EXPECT_EQ(count("button_sound"), clicks + 1);
        // Stops at 3100 ms, just before the wheel rests at 3200. The game is recorded only in the
        // 400 ms after that.
        rt().advance(1000 + 2200 - 100);
        EXPECT_EQ(scene(), sceneId("scene_map"));
        rt().advance(100);
        ASSERT_EQ(listPlayedGames->size(), 0u) << "not yet handed off";
        const double rotation = map().wheel()->rotation;
        // Stays empty unless the wheel rests exactly on a slot, and then names the game that the
        // hand-off must choose.
        std::string key;
        for (const auto& slot : geometry::kPickerSlots)
            if (std::abs(rotation - (c.rest + slot.angle)) < 1e-6) key = slot.gameKey;
        EXPECT_FALSE(key.empty()) << rotation;
        rt().advance(400);
        EXPECT_EQ(TARGET_SCENE, "scene_" + key);
        ASSERT_EQ(listPlayedGames->size(), 1u);
        EXPECT_EQ(listPlayedGames->front(), key);
        rt().frame();
        EXPECT_EQ(scene(), sceneId("scene_clean"));
        // Lets the hand-off run on before the next case enters the map.
        rt().advance(2000);
    }
}

TEST_F(MapFlow, FiveSpinsPlayEveryGameOnceThenANewCycle) {
    std::vector<std::string> chosen;
    for (int spin = 0; spin < 6; ++spin) {
        enterMap(1);
        openWheel();
        drag(arc(wheelCentre(), 220, 10, 70, 5));
        // The 3600 ms of a spin and its hand-off, with 100 to spare.
        rt().advance(1000 + 2200 + 400 + 100);
        chosen.push_back(TARGET_SCENE);
        // The fifth spin completes the cycle, and the list is emptied with that pick, not at the
        // start of the sixth.
        if (spin == 4) {
            EXPECT_TRUE(listPlayedGames->empty());
        }
    }
    std::vector<std::string> firstCycle(chosen.begin(), chosen.begin() + 5);
    std::sort(firstCycle.begin(), firstCycle.end());
    EXPECT_EQ(firstCycle, (std::vector<std::string>{"scene_claw", "scene_coinroll", "scene_pinball",
                                                    "scene_plinko", "scene_wheel"}));
    EXPECT_EQ(listPlayedGames->size(), 1u);
    // Drops the six letters of "scene_", as the list holds bare keys: "scene_claw" is listed as
    // "claw".
    EXPECT_EQ(listPlayedGames->front(), chosen[5].substr(6));
}

TEST_F(MapFlow, HomeLeavesForTheMenu) {
    enterMap(1);
    tap(70, 1066);
    EXPECT_EQ(count("button_sound"), 1);
    ASSERT_TRUE(runUntilScene("scene_menu"));
}

TEST_F(MenuFlow, MenuMusicKeepsPlayingAcrossAVisitToTheMap) {
    // Counts starts on the music's channel only, so clicks and other sounds don't add to it.
    auto musicStarts = [this] {
        int n = 0;
        for (const auto& p : audio->plays)
            n += p.channel == engine::Audio::kChannels;
        return n;
    };
    EXPECT_EQ(musicStarts(), 1); // asked for when the menu was first shown
    tapObject(menu().asset("button_play"));
    ASSERT_TRUE(runUntilScene("scene_map"));
    tap(70, 1066); // home
    ASSERT_TRUE(runUntilScene("scene_menu"));
    EXPECT_EQ(count("menu_music"), 1); // asked for again, and not restarted
    EXPECT_EQ(musicStarts(), 1);
    // One start alone would also fit music that had stopped, so the channel must still be active.
    EXPECT_TRUE(audio->isChannelActive(engine::Audio::kChannels));
}

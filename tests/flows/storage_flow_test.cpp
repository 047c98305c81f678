// Progress on a disk that takes no more writes (full, or read-only): the game plays on from the
// session's record, tells the player once in its own look, and saves everything once it can.
#include "FlowFixture.hpp"
#include "fileSizeLimit.hpp"

#include "config/sharedGeometry.hpp"
#include "gameplay/winMenu.hpp"
#include "main/gallery.hpp"
#include "main/globals.hpp"
#include "main/storageNotice.hpp"
#include "scenes/scene_map.hpp"
#include "scenes/scene_menu.hpp"
#include "scenes/scene_wheel.hpp"
#include "utility/factory.hpp"
#include "utility/fileParsing.hpp"

#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/resource.h>

using namespace game;
using testing_support::FileSizeLimit;
using testing_support::FlowFixture;
namespace fs = std::filesystem;

namespace {} // namespace

class StorageFlow : public FlowFixture {
protected:
    void SetUp() override {
        start();
        listen({"progress_not_saved"});
    }
    std::string recordFile() {
        std::ifstream in(documents / fileParsing::kRecordFile);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The card above every scene, and its buttons (the last children), by number.
    engine::GroupRef shownCard() {
        if (!storageNotice::shown()) return nullptr;
        return std::static_pointer_cast<engine::Group>(rt().overlay()->children().back());
    }
    void tapCardButton(std::size_t fromEnd) {
        const auto& kids = shownCard()->children();
        tapObject(kids[kids.size() - 1 - fromEnd]);
    }
    engine::ObjectRef galleryButton(const std::string& name) {
        for (const auto& c : gallery::overlay()->children())
            if (c->name == name) return c;
        return nullptr;
    }
    scene_wheel& wheel() { return static_cast<scene_wheel&>(*rt().scenes().currentScene()); }
    // Two spins of the prize wheel, to the win popup, and back to the map.
    void winTheWheel() {
        for (std::size_t spin = 1; spin <= 2; ++spin) {
            tapObject(wheel().asset("spin"));
            for (int i = 0; i < 300 && wheel().wonEggs().size() < spin; ++i)
                rt().frame();
            rt().advance(scene_wheel::kEggFlightMs + 50);
        }
        ASSERT_TRUE(winMenu::group());
        rt().advance(3000);
    }
};

TEST_F(StorageFlow, AFullDiskKeepsTheSessionsWinsAndTellsThePlayerOnce) {
    spinIntoOnly("wheel", 7);
    const std::string onDisk = recordFile();
    int owned = 0;
    {
        FileSizeLimit full(1);
        winTheWheel();
        // Told at once, in the game's look, above the popup.
        ASSERT_TRUE(storageNotice::shown());
        EXPECT_EQ(count("progress_not_saved"), 1);
        EXPECT_EQ(lastFields["progress_not_saved"]["reason"].asString(), "The disk is full.");
        auto card = rt().overlay()->children().back();
        EXPECT_EQ(card->name, "not_saved");
        tapObject(std::static_pointer_cast<engine::Group>(card)->children().back()); // its button
        EXPECT_FALSE(storageNotice::shown());

        tapObject(winMenu::quitButton());
        ASSERT_TRUE(runUntilScene("scene_map"));
        // The token stands on the next space, though nothing reached the disk.
        auto& map = static_cast<scene_map&>(*rt().scenes().currentScene());
        const auto at = geometry::boardSpace(geometry::spaceForLevel(8));
        EXPECT_EQ(map.token()->x, at.x);
        EXPECT_EQ(map.token()->y, at.y);
        EXPECT_EQ(recordFile(), onDisk);

        // A second game's saves fail too: the player is not told again.
        spinIntoOnly("wheel", 8);
        winTheWheel();
        EXPECT_FALSE(storageNotice::shown());
        EXPECT_EQ(count("progress_not_saved"), 1);
        tapObject(winMenu::quitButton());
        ASSERT_TRUE(runUntilScene("scene_map"));
        go("scene_menu");
        // The gallery shows the four prizes won.
        tapObject(static_cast<scene_menu&>(*rt().scenes().currentScene()).asset("button_gallery"));
        ASSERT_TRUE(gallery::overlay());
        for (const auto& c : gallery::overlay()->children()) {
            if (c->name == "collected") {
                EXPECT_EQ(std::static_pointer_cast<factory::ShadowText>(c)->front->text, "4 / 98");
            }
        }
        owned = this->owned();
    }
    EXPECT_EQ(owned, 4);
    EXPECT_EQ(recordFile(), onDisk);
    // Room again: the next save writes all of it.
    fileParsing::incrementLevel();
    const auto saved = nlohmann::json::parse(recordFile());
    EXPECT_EQ(fileParsing::levelOf(saved), 10);
    int savedPrizes = 0;
    for (int n = 1; n <= NUM_PRIZES; ++n)
        savedPrizes += fileParsing::isPrizeAwarded(saved, n);
    EXPECT_EQ(savedPrizes, 4);
}

TEST_F(StorageFlow, TheGalleryExportsAndImportsProgressAskingBeforeAnyIsLost) {
    const auto home = testing_support::freshDir("home");
    fs::create_directories(home / "Downloads");
    const char* oldHome = std::getenv("HOME");
    const std::string keptHome = oldHome ? oldHome : "";
    ::setenv("HOME", home.c_str(), 1);
    struct PutBack {
        std::string home;
        ~PutBack() { ::setenv("HOME", home.c_str(), 1); }
    } putBack{keptHome};
    const fs::path copy = home / "Downloads" / "prize-egg-arcade-progress.json";
    auto r = fileParsing::getUserData();
    r["currentLevel"] = 9;
    r["prize5"]["awarded"] = true;
    fileParsing::saveShopData(r);
    const std::string mine = recordFile();
    auto openGallery = [&] {
        tapObject(static_cast<scene_menu&>(*rt().scenes().currentScene()).asset("button_gallery"));
        ASSERT_TRUE(gallery::overlay());
    };
    openGallery();
    tapObject(galleryButton("export_progress_hit"));
    ASSERT_TRUE(shownCard());
    EXPECT_EQ(shownCard()->name, "exported");
    std::ifstream in(copy);
    std::stringstream written;
    written << in.rdbuf();
    EXPECT_EQ(written.str(), mine);
    tapCardButton(0);

    // A copy with less: the player is asked, and keeping theirs changes nothing.
    std::ofstream(copy) << "{\"currentLevel\": 3}";
    tapObject(galleryButton("import_progress_hit"));
    ASSERT_TRUE(shownCard());
    EXPECT_EQ(shownCard()->name, "import_confirm");
    tapCardButton(0); // keep mine
    EXPECT_FALSE(storageNotice::shown());
    EXPECT_EQ(recordFile(), mine);
    tapObject(galleryButton("import_progress_hit"));
    tapCardButton(1); // replace
    ASSERT_TRUE(shownCard());
    EXPECT_EQ(shownCard()->name, "imported");
    EXPECT_EQ(fileParsing::getUserLevel(), 3);
    EXPECT_FALSE(gallery::overlay()); // it showed the old record
    tapCardButton(0);

    // A file that is no record: refused, with the reason, and nothing changes.
    const std::string now = recordFile();
    std::ofstream(copy) << "{\"currentLevel\": 3";
    openGallery();
    tapObject(galleryButton("import_progress_hit"));
    ASSERT_TRUE(shownCard());
    EXPECT_EQ(shownCard()->name, "import_refused");
    EXPECT_EQ(recordFile(), now);
}

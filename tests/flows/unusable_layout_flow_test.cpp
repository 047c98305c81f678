// A prize game whose layout cannot be used: the game says so and the player is back on the map,
// free to spin again, rather than on a screen without a single button.
#include "FlowFixture.hpp"

#include "main/globals.hpp"
#include "utility/assetManager.hpp"

#include <sys/stat.h>

#include <fstream>
#include <functional>

using namespace game;
using testing_support::FlowFixture;
namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

class UnusableLayout : public FlowFixture {
protected:
    void SetUp() override {
        // The built resources, with layout files of this test's own that can be spoilt.
        resources = testing_support::freshDir("res");
        for (const auto& e : fs::directory_iterator(testing_support::builtResources()))
            if (e.path().filename() != "assetData")
                fs::create_directory_symlink(e.path(), resources / e.path().filename());
        fs::copy(testing_support::builtResources() / "assetData", resources / "assetData",
                 fs::copy_options::recursive);
        start();
    }
};

TEST_F(UnusableLayout, AGameWithoutItsLayoutSaysSoAndGoesBackToTheMap) {
    struct Spoil {
        const char* what;
        std::function<void(const fs::path&, const std::string&)> make;
    };
    auto write = [](const fs::path& p, const std::string& text) {
        std::ofstream(p, std::ios::binary) << text;
    };
    const Spoil spoils[] = {
        {"deleted", [](const fs::path&, const std::string&) {}},
        {"empty", [&](const fs::path& p, const std::string&) { write(p, ""); }},
        {"truncated",
         [&](const fs::path& p, const std::string& good) { write(p, good.substr(0, good.size() / 2)); }},
        {"null", [&](const fs::path& p, const std::string&) { write(p, "null"); }},
        {"a FIFO", [](const fs::path& p, const std::string&) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"a folder", [](const fs::path& p, const std::string&) { fs::create_directory(p); }},
    };
    for (const char* game : {"pinball", "coinroll", "wheel"}) {
        const fs::path file = resources / assetManager::layoutFile(std::string("game/") + game);
        const std::string good = readFile(file);
        for (const Spoil& s : spoils) {
            SCOPED_TRACE(std::string(game) + ", layout " + s.what);
            fs::remove(file);
            s.make(file, good);
            engine::console::Capture cap;
            TARGET_SCENE = std::string("scene_") + game;
            go("scene_clean");
            ASSERT_TRUE(runUntilScene("scene_map"));
            EXPECT_EQ(cap.count("GAME NOT PLAYABLE: assetData/game/" + std::string(game) +
                                ".json built nothing; back to the map"),
                      1u);
            fs::remove_all(file);
        }
        std::ofstream(file, std::ios::binary) << good;
    }
    // With the layouts back, the map's wheel spins the player into a game again.
    listPlayedGames->clear();
    spinMapWheel();
    ASSERT_TRUE(runUntilScene("scene_clean", 8000));
}

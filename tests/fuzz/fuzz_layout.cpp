// The layout loader: any bytes as a layout file, built by the asset manager (objects, single
// data, animation) and drawn for one frame by the software renderer.
#include "harness.hpp"

#include "engine/Console.hpp"
#include "engine/platform/FontLibrary.hpp"
#include "engine/platform/OffscreenTarget.hpp"
#include "scratchGame.hpp"
#include "utility/assetManager.hpp"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;

namespace {

struct Setup {
    fuzz_support::ScratchGame game{"layout"};
    std::shared_ptr<engine::platform::FontLibrary> fonts;
    std::unique_ptr<engine::platform::OffscreenTarget> target;
    Setup() {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
        fs::create_directories(game.dir / "assetData");
        // The game's pictures when a build has made them, so that layouts naming them draw
        // real textures; otherwise every image is a placeholder.
        const char* assets = std::getenv("PEA_FUZZ_ASSETS");
        const fs::path art = assets ? fs::path(assets) : fs::path(PEA_FUZZ_RESOURCES) / "assets";
        std::error_code ec;
        if (fs::is_directory(art, ec)) fs::create_directory_symlink(art, game.dir / "assets", ec);
        fonts = std::make_shared<engine::platform::FontLibrary>(game.dir);
        fonts->install();
        target = std::make_unique<engine::platform::OffscreenTarget>(game.dir, fonts, 192, 284);
        if (target->valid()) game.runtime->setRenderer(&target->renderer());
    }
    ~Setup() { game.runtime->setRenderer(nullptr); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup setup;
    std::ofstream(setup.game.dir / "assetData" / "fuzz.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    engine::console::Capture quiet;
    auto& rt = *setup.game.runtime;
    auto parent = rt.display().newGroup(rt.stage());
    game::assetManager::getAssets("fuzz", parent);
    game::assetManager::getSingleData("fuzz");
    game::assetManager::getAnimation("fuzz", parent, 100, 100);
    rt.frame(); // one frame: tweens and timers
    rt.draw();  // and the drawing of everything built
    parent->removeSelf();
    rt.tweens().cancelAll();
    rt.timers().cancelAll();
    return 0;
}

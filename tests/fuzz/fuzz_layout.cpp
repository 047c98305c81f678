// The layout loader: any bytes as a layout file, built by the asset manager (objects, single
// data, animation) and drawn for one frame by the software renderer.
#include "harness.hpp"

#include "engine/Console.hpp"
#include "engine/Runtime.hpp"
#include "engine/platform/FontLibrary.hpp"
#include "engine/platform/OffscreenTarget.hpp"
#include "main/app.hpp"
#include "main/globals.hpp"
#include "utility/assetManager.hpp"

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;

namespace {

struct Setup {
    fs::path dir;
    std::shared_ptr<engine::platform::FontLibrary> fonts;
    std::unique_ptr<engine::Runtime> runtime;
    std::unique_ptr<engine::platform::OffscreenTarget> target;
    Setup() {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
        dir = fs::temp_directory_path() / ("pea-fuzz-layout-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "assetData");
        // The game's pictures when a build has made them, so that layouts naming them draw
        // real textures; otherwise every image is a placeholder.
        const char* assets = std::getenv("PEA_FUZZ_ASSETS");
        const fs::path art = assets ? fs::path(assets) : fs::path(PEA_FUZZ_RESOURCES) / "assets";
        std::error_code ec;
        if (fs::is_directory(art, ec)) fs::create_directory_symlink(art, dir / "assets", ec);
        engine::RuntimeConfig cfg;
        cfg.platform.resourceDir = dir;
        cfg.platform.documentsDir = dir;
        fonts = std::make_shared<engine::platform::FontLibrary>(dir);
        fonts->install();
        runtime = std::make_unique<engine::Runtime>(std::move(cfg));
        runtime->random().fixSeed(7);
        game::installRuntime(runtime.get());
        game::MAIN_FONT = "CartoonistKooky.otf";
        game::DIGITAL_FONT = "digital-7.ttf";
        game::NUM_PRIZES = 98;
        target = std::make_unique<engine::platform::OffscreenTarget>(dir, fonts, 192, 284);
        if (target->valid()) runtime->setRenderer(&target->renderer());
    }
    ~Setup() {
        runtime->setRenderer(nullptr);
        game::installRuntime(nullptr);
        runtime.reset();
        target.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup setup;
    std::ofstream(setup.dir / "assetData" / "fuzz.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    engine::console::Capture quiet;
    auto& rt = *setup.runtime;
    auto parent = rt.display().newGroup(rt.stage());
    game::assetManager::getAssets("fuzz", parent);
    game::assetManager::getSingleData("fuzz");
    game::assetManager::getAnimation("fuzz", parent, 100, 100);
    rt.frame(); // one frame: tweens, timers, and the drawing of everything built
    parent->removeSelf();
    rt.tweens().cancelAll();
    rt.timers().cancelAll();
    return 0;
}

#pragma once
// A game runtime on a scratch folder of its own (resources and documents alike), kept for the
// harness's whole process; the folder goes with it.

#include "engine/Runtime.hpp"
#include "main/app.hpp"
#include "main/globals.hpp"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

namespace fuzz_support {

struct ScratchGame {
    std::filesystem::path dir;
    std::unique_ptr<engine::Runtime> runtime;

    explicit ScratchGame(const std::string& label) {
        dir =
            std::filesystem::temp_directory_path() / ("pea-fuzz-" + label + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::RuntimeConfig cfg;
        cfg.platform.resourceDir = dir;
        cfg.platform.documentsDir = dir;
        runtime = std::make_unique<engine::Runtime>(std::move(cfg));
        runtime->random().fixSeed(7);
        game::installRuntime(runtime.get());
        game::MAIN_FONT = "CartoonistKooky.otf";
        game::DIGITAL_FONT = "digital-7.ttf";
        game::NUM_PRIZES = 98;
    }
    ~ScratchGame() {
        game::installRuntime(nullptr);
        runtime.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    ScratchGame(const ScratchGame&) = delete;
    ScratchGame& operator=(const ScratchGame&) = delete;
};

} // namespace fuzz_support

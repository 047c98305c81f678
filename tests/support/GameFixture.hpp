#pragma once
// A fresh game per test: its own documents folder, the built resources, a fixed seed.

#include "engine/Console.hpp"
#include "engine/Runtime.hpp"
#include "main/app.hpp"
#include "main/main.hpp"
#include "main/startup.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace testing_support {

inline std::filesystem::path freshDir(const std::string& label) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = label + "_" + (info ? std::string(info->test_suite_name()) + "_" + info->name() : "x");
    for (char& c : name)
        if (c == '/') c = '_';
    auto dir = std::filesystem::temp_directory_path() / "pea-tests" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

class GameFixture : public ::testing::Test {
protected:
    std::filesystem::path documents;
    std::unique_ptr<engine::Runtime> runtime;
    engine::RecordingAudio* audio = nullptr;

    // Builds the runtime; start() runs the game's start-up on it.
    void makeRuntime(bool simulator = false) {
        if (documents.empty()) documents = freshDir("docs");
        engine::RuntimeConfig cfg;
        cfg.platform.resourceDir = PEA_TEST_RESOURCES;
        cfg.platform.documentsDir = documents;
        cfg.platform.isSimulator = simulator;
        auto rec = std::make_unique<engine::RecordingAudio>();
        audio = rec.get();
        cfg.audio = std::move(rec);
        runtime = std::make_unique<engine::Runtime>(std::move(cfg));
        runtime->random().fixSeed(1234);
        game::installRuntime(runtime.get());
    }
    void start(bool simulator = false) {
        makeRuntime(simulator);
        game::startup(*runtime);
        runtime->frame();
    }
    void TearDown() override {
        runtime.reset();
        game::installRuntime(nullptr);
    }
    engine::Runtime& rt() { return *runtime; }
    std::string scene() const { return runtime->scenes().currentSceneName(); }
    // Runs frames until the current scene is the named one (and its entry has finished), or
    // the time runs out.
    bool runUntilScene(const std::string& bare, double maxMs = 5000) {
        const std::string id = game::sceneId(bare);
        const double end = runtime->now() + maxMs;
        while (runtime->now() < end) {
            if (scene() == id && !runtime->scenes().inTransition()) return true;
            runtime->frame();
        }
        return scene() == id && !runtime->scenes().inTransition();
    }
};

} // namespace testing_support

#pragma once
// A fresh game per test: its own documents folder, the built resources, a fixed seed.

#include "engine/Console.hpp"
#include "engine/Runtime.hpp"
#include "main/app.hpp"
#include "main/main.hpp"
#include "main/startup.hpp"
#include "scratch.hpp"
#include "testRuntime.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace testing_support {

// A fresh folder for this test (the scratch folder under another name).
inline std::filesystem::path freshDir(const std::string& label) {
    return scratchDir(label);
}

class GameFixture : public ::testing::Test {
protected:
    std::filesystem::path documents;
    std::filesystem::path resources; // empty: the built resources
    std::unique_ptr<engine::Runtime> runtime;
    engine::RecordingAudio* audio = nullptr;

    // Builds the runtime; start() runs the game's start-up on it.
    void makeRuntime(bool simulator = false) {
        if (documents.empty()) documents = freshDir("docs");
        RuntimeOptions o;
        o.resources = resources.empty() ? builtResources() : resources;
        o.documents = documents;
        o.simulator = simulator;
        o.seed = 1234;
        o.audio = &audio;
        runtime = testing_support::makeRuntime(o);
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

#pragma once
// A runtime on a scratch resource folder: the fixture layouts copied in, tiny PNGs written at
// their sizes, recording audio, a fixed seed. Touches go through rt().input() and frame().

#include "engine/Console.hpp"
#include "engine/Runtime.hpp"
#include "main/app.hpp"
#include "main/globals.hpp"
#include "png.hpp"
#include "scratch.hpp"
#include "testRuntime.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fw_test {

namespace fs = std::filesystem;

using testing_support::scratchDir;
using testing_support::writePng;

// Every image the fixture layouts name, at its natural size.
struct Png {
    const char* file;
    int w, h;
};
inline constexpr std::array<Png, 12> kImages{{
    {"img/box.png", 40, 20},
    {"img/square.png", 100, 50},
    {"img/button.png", 50, 50},
    {"img/on.png", 50, 50},
    {"img/off.png", 50, 50},
    {"img/knob.png", 40, 40},
    {"img/knob2.png", 40, 40},
    {"img/glow.png", 60, 60},
    {"img/up.png", 20, 20},
    {"img/down.png", 20, 20},
    {"img/egg.png", 30, 40},
    {"img/clone.png", 30, 30},
}};

class Framework : public ::testing::Test {
protected:
    fs::path resources, documents;
    std::unique_ptr<engine::Runtime> runtime;
    engine::RecordingAudio* audio = nullptr;

    void SetUp() override {
        resources = scratchDir("res");
        documents = scratchDir("docs");
        fs::copy(fs::path(PEA_TEST_FIXTURES) / "assetData", resources / "assetData",
                 fs::copy_options::recursive);
        for (const Png& p : kImages)
            writePng(resources / p.file, p.w, p.h);
        for (int i = 1; i <= 4; ++i)
            writePng(resources / ("anim/f" + std::to_string(i) + ".png"), 8, 8);
        for (char c = '0'; c <= '9'; ++c)
            writePng(resources / (std::string("digits/d") + c + ".png"), 10, 10);
        makeRuntime();
        runtime->random().fixSeed(4321);
        game::installRuntime(runtime.get());
        game::MAIN_FONT = "CartoonistKooky.otf";
        game::SOUND_MUTED = false;
        game::MUSIC_MUTED = false;
        game::isPlayingClawMoveSound = false;
    }
    // A new runtime on the fixture's folders, with the recording audio backend.
    void makeRuntime() {
        runtime.reset();
        testing_support::RuntimeOptions o;
        o.resources = resources;
        o.documents = documents;
        o.audio = &audio;
        runtime = testing_support::makeRuntime(o);
    }
    void TearDown() override {
        runtime.reset();
        game::installRuntime(nullptr);
    }
    engine::Runtime& rt() { return *runtime; }
    engine::GroupRef newParent() { return rt().display().newGroup(rt().stage()); }
};

// Every event of the given names, in the order they were sent.
class Recorder {
public:
    Recorder(engine::EventBus& bus, std::initializer_list<const char*> names) {
        for (const char* n : names)
            bus.addEventListener(
                n, engine::makeListener([this](const engine::Event& e) { events.push_back(e); }));
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : events)
            out.push_back(e.name);
        return out;
    }
    // Each event as "name" or "name:field=value" for one field.
    std::vector<std::string> with(const std::string& field) const {
        std::vector<std::string> out;
        for (const auto& e : events)
            out.push_back(e.has(field) ? e.name + ":" + e.get(field).toString() : e.name);
        return out;
    }
    void clear() { events.clear(); }
    std::vector<engine::Event> events;
};

} // namespace fw_test

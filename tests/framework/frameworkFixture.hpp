#pragma once
// A runtime on a scratch resource folder: the fixture layouts copied in, tiny PNGs written at
// their sizes, recording audio, a fixed seed. Touches go through rt().input() and frame().

#include "engine/Console.hpp"
#include "engine/Runtime.hpp"
#include "main/app.hpp"
#include "main/globals.hpp"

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

inline fs::path scratchDir(const std::string& label) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = label + "_" + (info ? std::string(info->test_suite_name()) + "_" + info->name() : "x");
    for (char& c : name)
        if (c == '/') c = '_';
    auto dir = fs::temp_directory_path() / "pea-framework-tests" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

inline std::uint32_t crc32(const unsigned char* p, size_t n, std::uint32_t crc = 0) {
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A real (grey, uncompressed) PNG of the given size.
inline void writePng(const fs::path& file, int w, int h) {
    std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    auto be32 = [](std::vector<unsigned char>& v, std::uint32_t x) {
        for (int s = 24; s >= 0; s -= 8)
            v.push_back(static_cast<unsigned char>(x >> s));
    };
    auto chunk = [&](const char* type, const std::vector<unsigned char>& data) {
        be32(out, static_cast<std::uint32_t>(data.size()));
        std::vector<unsigned char> body(type, type + 4);
        body.insert(body.end(), data.begin(), data.end());
        out.insert(out.end(), body.begin(), body.end());
        be32(out, crc32(body.data(), body.size()));
    };
    std::vector<unsigned char> ihdr;
    be32(ihdr, static_cast<std::uint32_t>(w));
    be32(ihdr, static_cast<std::uint32_t>(h));
    ihdr.insert(ihdr.end(), {8, 0, 0, 0, 0}); // 8-bit grey
    chunk("IHDR", ihdr);
    std::vector<unsigned char> raw;
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), static_cast<size_t>(w), 0xC0);
    }
    // zlib stream with stored deflate blocks.
    std::vector<unsigned char> z = {0x78, 0x01};
    for (size_t at = 0; at < raw.size() || raw.empty(); at += 65535) {
        const size_t len = std::min<size_t>(65535, raw.size() - at);
        z.push_back(at + len >= raw.size() ? 1 : 0);
        z.push_back(static_cast<unsigned char>(len & 0xFF));
        z.push_back(static_cast<unsigned char>(len >> 8));
        z.push_back(static_cast<unsigned char>(~len & 0xFF));
        z.push_back(static_cast<unsigned char>((~len >> 8) & 0xFF));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                 raw.begin() + static_cast<std::ptrdiff_t>(at + len));
        if (raw.empty()) break;
    }
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    be32(z, (b << 16) | a);
    chunk("IDAT", z);
    chunk("IEND", {});
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
}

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
        engine::RuntimeConfig cfg;
        cfg.platform.resourceDir = resources;
        cfg.platform.documentsDir = documents;
        auto rec = std::make_unique<engine::RecordingAudio>();
        audio = rec.get();
        cfg.audio = std::move(rec);
        runtime = std::make_unique<engine::Runtime>(std::move(cfg));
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

#pragma once
// The one way tests build a runtime: headless, on the game's design space and frame rate,
// with the built resources or none, a scratch documents folder, recording audio and
// (when asked) a fixed seed.

#include "config/runtimeSettings.hpp"
#include "engine/Audio.hpp"
#include "engine/Runtime.hpp"
#include "scratch.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

namespace testing_support {

// The design space in whole pixels: the size of a screenshot.
inline constexpr int kDesignWidth = static_cast<int>(game::config::kContentWidth);
inline constexpr int kDesignHeight = static_cast<int>(game::config::kContentHeight);

// The resources the build generates and copies (art, sounds, fonts, layout files).
inline std::filesystem::path builtResources() {
    return PEA_TEST_RESOURCES;
}

struct RuntimeOptions {
    std::filesystem::path resources; // empty: an empty scratch folder
    std::filesystem::path documents; // empty: a scratch folder
    bool simulator = false;
    std::optional<std::uint64_t> seed;
    engine::RecordingAudio** audio = nullptr; // set to the recording backend when given
};

inline std::unique_ptr<engine::Runtime> makeRuntime(const RuntimeOptions& o) {
    engine::RuntimeConfig cfg = game::config::runtimeConfig();
    cfg.platform.resourceDir = o.resources.empty() ? scratchDir("res") : o.resources;
    cfg.platform.documentsDir = o.documents.empty() ? scratchDir("docs") : o.documents;
    cfg.platform.isSimulator = o.simulator;
    auto rec = std::make_unique<engine::RecordingAudio>();
    if (o.audio) *o.audio = rec.get();
    cfg.audio = std::move(rec);
    auto runtime = std::make_unique<engine::Runtime>(std::move(cfg));
    if (o.seed) runtime->random().fixSeed(*o.seed);
    return runtime;
}

inline std::unique_ptr<engine::Runtime> makeRuntime(const std::filesystem::path& resources = {}) {
    RuntimeOptions o;
    o.resources = resources;
    return makeRuntime(o);
}

} // namespace testing_support

#pragma once
// The game's runtime for a benchmark: the built resources, a fresh record folder of its own
// under the temporary folder, and a fixed seed, so that every run measures the same game.

#include "config/runtimeSettings.hpp"
#include "engine/Runtime.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace bench {

inline std::unique_ptr<engine::Runtime> gameRuntime(const std::string& name, std::uint64_t seed,
                                                    std::unique_ptr<engine::Audio> audio = nullptr) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / ("pea-bench-" + name);
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    engine::RuntimeConfig cfg = game::config::runtimeConfig();
    cfg.platform.resourceDir = PEA_BENCH_RESOURCES;
    cfg.platform.documentsDir = data;
    if (audio) cfg.audio = std::move(audio);
    auto rt = std::make_unique<engine::Runtime>(std::move(cfg));
    rt->random().fixSeed(seed);
    return rt;
}

} // namespace bench

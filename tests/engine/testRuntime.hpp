#pragma once
// A runtime with no resources and a throw-away documents folder.

#include "engine/Runtime.hpp"

#include <filesystem>
#include <memory>

namespace testing_support {

inline std::unique_ptr<engine::Runtime> makeRuntime(const std::filesystem::path& resources = {}) {
    engine::RuntimeConfig cfg;
    cfg.platform.resourceDir = resources.empty() ? std::filesystem::temp_directory_path() : resources;
    cfg.platform.documentsDir = std::filesystem::temp_directory_path();
    return std::make_unique<engine::Runtime>(std::move(cfg));
}

} // namespace testing_support

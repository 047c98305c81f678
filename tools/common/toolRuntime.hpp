#pragma once
// What every measuring tool starts from: the resources the build puts beside the executables,
// a fresh scratch folder for the player record, and the game's runtime configuration on both.
// The runtime itself is headless: tools that want pictures give it a renderer of their own.

#include "engine/Runtime.hpp"

#include <filesystem>
#include <string>

namespace toolRuntime {

// The "resources" folder beside the running executable.
std::filesystem::path resourcesDir();

// `name` under the system's temporary folder, emptied and made afresh.
std::filesystem::path freshDataDir(const std::string& name);

// The game's design space and frame rate on the built resources, with `dataDir` as the
// documents folder (where the player record goes).
engine::RuntimeConfig config(const std::filesystem::path& dataDir);

} // namespace toolRuntime

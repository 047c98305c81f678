/*
 * Gives a tool its starting point: config() copies the game's own runtime settings and changes two
 * folders in them, the resources beside the executable and the data folder passed in, usually one
 * that freshDataDir() has just emptied.
 */
#include "toolRuntime.hpp"

#include "config/runtimeSettings.hpp"

#include <SDL.h>

namespace fs = std::filesystem;

namespace toolRuntime {

fs::path resourcesDir() {
    char* base = SDL_GetBasePath();
    const fs::path r = fs::path(base ? base : ".") / "resources";
    SDL_free(base);
    return r;
}

fs::path freshDataDir(const std::string& name) {
    const fs::path data = fs::temp_directory_path() / name;
    fs::remove_all(data);
    fs::create_directories(data);
    return data;
}

engine::RuntimeConfig config(const fs::path& dataDir) {
    engine::RuntimeConfig cfg = game::config::runtimeConfig();
    cfg.platform.resourceDir = resourcesDir();
    cfg.platform.documentsDir = dataDir;
    return cfg;
}

} // namespace toolRuntime

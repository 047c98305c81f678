#pragma once
// The content settings as the engine takes them: whoever builds a runtime for this game
// (the executable, tools, tests) starts from these.

#include "config/config.hpp"
#include "engine/Runtime.hpp"

namespace game::config {

// A runtime configuration with the game's design space and frame rate.
inline engine::RuntimeConfig runtimeConfig() {
    engine::RuntimeConfig cfg;
    cfg.contentWidth = kContentWidth;
    cfg.contentHeight = kContentHeight;
    cfg.fps = kFps;
    return cfg;
}

} // namespace game::config

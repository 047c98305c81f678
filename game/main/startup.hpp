#pragma once
// The composition root: the one place that knows every scene and service of the game and
// wires them onto a runtime.

#include "engine/Runtime.hpp"
#include "main/globals.hpp"

#include <optional>
#include <vector>

namespace game {

struct StartupOptions {
    // The ad networks in the order they are tried; none: the phones' AppLovin and AdMob, with
    // the build's identifiers.
    std::optional<std::vector<WaterfallEntry>> waterfallOrder;
};

// Runs the start-up sequence on the given runtime and enters the main menu (at the next
// frame's scene step).
void startup(engine::Runtime& runtime, const StartupOptions& options = {});

} // namespace game

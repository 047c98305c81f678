#pragma once
// The composition root: the one place that knows every scene and service of the game and
// wires them onto a runtime.

#include "engine/Runtime.hpp"

namespace game {

// Runs the start-up sequence on the given runtime and enters the main menu (at the next
// frame's scene step).
void startup(engine::Runtime& runtime);

} // namespace game

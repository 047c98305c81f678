#pragma once
// Service locator: the one engine runtime the game runs on. Installed by startup().

#include "engine/Runtime.hpp"

namespace game {

engine::Runtime& rt();
bool hasRuntime();
void installRuntime(engine::Runtime* runtime);

// Short forms for the bus, used everywhere.
inline void dispatch(const std::string& name, engine::Fields fields = {}) {
    rt().bus().dispatchEvent(name, std::move(fields));
}

} // namespace game

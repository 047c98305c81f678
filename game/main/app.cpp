/*
 * Keeps a plain pointer to the runtime, which it does not own; installRuntime() must precede rt().
 */
#include "main/app.hpp"

#include <cassert>

namespace game {

namespace {
engine::Runtime* current = nullptr;
}

engine::Runtime& rt() {
    assert(current && "startup() installs the runtime before any game code runs");
    return *current;
}
bool hasRuntime() {
    return current != nullptr;
}
void installRuntime(engine::Runtime* runtime) {
    current = runtime;
}

} // namespace game

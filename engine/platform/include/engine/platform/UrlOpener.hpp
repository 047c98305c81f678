#pragma once
// Opening a store or web address in the system's browser or store app.

#include <string>

namespace engine::platform {

// Hands the address to SDL_OpenURL; false when the system refused it.
bool openUrlWithSystem(const std::string& url);

} // namespace engine::platform

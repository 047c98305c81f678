/*
 * Hands a URL to SDL, turning its zero-for-success result into true.
 */
#include "engine/platform/UrlOpener.hpp"

#include <SDL.h>

namespace engine::platform {

bool openUrlWithSystem(const std::string& url) {
    return SDL_OpenURL(url.c_str()) == 0;
}

} // namespace engine::platform

#pragma once
// A software renderer drawing into a memory surface: the headless
// target, and the source of screenshots. Needs no video driver.

#include "engine/platform/FontLibrary.hpp"
#include "engine/platform/SdlHandles.hpp"
#include "engine/platform/SdlRenderer.hpp"

#include <SDL.h>

#include <filesystem>
#include <memory>

namespace engine::platform {

class OffscreenTarget {
public:
    // A width x height surface showing the design space (contentWidth x contentHeight; 0: the
    // surface's own size), in one of the pixel formats the software drawing takes (see
    // soft::view). Fails (valid() is false, one console line) only when SDL cannot make the
    // surface.
    OffscreenTarget(std::filesystem::path resourceDir, std::shared_ptr<FontLibrary> fonts, int width,
                    int height, double contentWidth = 0, double contentHeight = 0,
                    Uint32 format = SDL_PIXELFORMAT_ARGB8888);
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    bool valid() const { return renderer_ != nullptr; }
    SdlRenderer& renderer() { return *renderer_; }
    int width() const { return surface_ ? surface_->w : 0; }
    int height() const { return surface_ ? surface_->h : 0; }
    // The pixels drawn into.
    SDL_Surface* surface() const { return surface_.get(); }

    // The pixel as last rendered, straight RGBA.
    SDL_Color pixel(int x, int y) const;
    // Writes the last rendered frame as a PNG.
    bool savePng(const std::filesystem::path& file) const;

private:
    // Torn down in reverse: the renderer's textures, the SDL renderer, then its surface.
    Surface surface_;
    RendererHandle sdl_;
    std::unique_ptr<SdlRenderer> renderer_;
};

} // namespace engine::platform

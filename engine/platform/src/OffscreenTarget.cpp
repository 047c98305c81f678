/*
 * Draws into a surface in memory instead of a window, and lets the result be read back pixel by
 * pixel or saved as a PNG. The constructor chains surface, software renderer and SdlRenderer, each
 * built on the one before. Reading and saving use only the surface.
 */
#include "engine/platform/OffscreenTarget.hpp"

#include "engine/Console.hpp"
#include "engine/Files.hpp"

#include <SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine::platform {

OffscreenTarget::OffscreenTarget(std::filesystem::path resourceDir, std::shared_ptr<FontLibrary> fonts,
                                 int width, int height, double contentWidth, double contentHeight) {
    surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (surface_) sdl_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
    // A failed surface also ends here, since sdl_ is then never set; renderer_ is not created in
    // either case.
    if (!sdl_) {
        console::print(std::string("OFFSCREEN TARGET FAILED: ") + SDL_GetError());
        return;
    }
    renderer_ = std::make_unique<SdlRenderer>(sdl_.get(), surface_.get(), std::move(resourceDir),
                                              std::move(fonts), contentWidth > 0 ? contentWidth : width,
                                              contentHeight > 0 ? contentHeight : height);
}

SDL_Color OffscreenTarget::pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
    // The pitch counts bytes and may include padding, so the row is found through a byte pointer
    // before indexing 32-bit pixels.
    const auto* row =
        static_cast<const Uint8*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
    const Uint32 px = reinterpret_cast<const Uint32*>(row)[x];
    SDL_Color c;
    SDL_GetRGBA(px, surface_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

bool OffscreenTarget::savePng(const std::filesystem::path& file) const {
    if (!surface_) return false;
    // The file is written through our own handle, so that a write that fails only when the
    // buffers are flushed (a full disk) is seen too.
    std::FILE* f = files::openFile(file, "wb");
    if (!f) {
        console::error("SCREENSHOT NOT WRITTEN: " + files::utf8(file) + " (" + std::strerror(errno) + ")");
        return false;
    }
    // SDL_FALSE leaves f open when rw is freed, so the flush and the close below can each be
    // checked.
    SDL_RWops* rw = SDL_RWFromFP(f, SDL_FALSE);
    const bool encoded = rw && IMG_SavePNG_RW(surface_.get(), rw, 0) == 0;
    const std::string encodeError = encoded ? "" : IMG_GetError();
    if (rw) SDL_FreeRW(rw);
    const bool flushed = std::fflush(f) == 0 && !std::ferror(f);
    // Saved before fclose, which may overwrite errno; a failed flush is reported with this value.
    const int err = errno;
    const bool closed = std::fclose(f) == 0;
    if (!encoded || !flushed || !closed) {
        console::error("SCREENSHOT NOT WRITTEN: " + files::utf8(file) + " (" +
                       (!encoded ? encodeError : std::string(std::strerror(flushed ? errno : err))) + ")");
        return false;
    }
    return true;
}

} // namespace engine::platform

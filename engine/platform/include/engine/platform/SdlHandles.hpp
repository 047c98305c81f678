#pragma once
// Small owning handles for SDL resources: each frees its resource exactly once, when it goes
// out of scope or is reset, so no path can leak one or free it twice. The raw pointer is
// get(); a handle of nullptr owns nothing.

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <memory>

namespace engine::platform {

template <auto Free> struct SdlFree {
    template <class T> void operator()(T* p) const { Free(p); }
};

using Surface = std::unique_ptr<SDL_Surface, SdlFree<SDL_FreeSurface>>;
using Texture = std::unique_ptr<SDL_Texture, SdlFree<SDL_DestroyTexture>>;
using RendererHandle = std::unique_ptr<SDL_Renderer, SdlFree<SDL_DestroyRenderer>>;
using WindowHandle = std::unique_ptr<SDL_Window, SdlFree<SDL_DestroyWindow>>;
using Cursor = std::unique_ptr<SDL_Cursor, SdlFree<SDL_FreeCursor>>;
using Font = std::unique_ptr<TTF_Font, SdlFree<TTF_CloseFont>>;
using Chunk = std::unique_ptr<Mix_Chunk, SdlFree<Mix_FreeChunk>>;

// An SDL subsystem held for the life of its owner: quit once if it was started.
class Subsystem {
public:
    explicit Subsystem(Uint32 flags) : flags_(SDL_InitSubSystem(flags) == 0 ? flags : 0) {}
    ~Subsystem() {
        if (flags_) SDL_QuitSubSystem(flags_);
    }
    Subsystem(const Subsystem&) = delete;
    Subsystem& operator=(const Subsystem&) = delete;
    bool started() const { return flags_ != 0; }

private:
    Uint32 flags_;
};

} // namespace engine::platform

#pragma once
// Drawing the display tree straight into the pixels of a software target (soft::): no SDL
// textures at all. Upright pictures are blitted by runs (opaque spans copied, soft edges
// blended, transparent spans skipped); everything else is drawn through its full affine map,
// sampling the nearest pixel. An upright picture shown at another size, or tinted, draws from
// the cache's copy stretched to its size on screen and multiplied by its tint once its size and
// colour have held still for two frames; sizes and colours that change every frame stretch
// into a scratch buffer instead.
//
// A target can be drawn in parts (the damage tracker's rectangles): each part is clipped and
// drawn with the very pixels a whole drawing gives it. Wherever an opaque picture covers a
// part, nothing under it is drawn or cleared; the objects that stood still under the changes
// come from an underlay drawn once.

#include "engine/platform/DamageTracker.hpp"
#include "engine/platform/PictureCache.hpp"
#include "engine/platform/SdlHandles.hpp"
#include "engine/platform/SoftwareBlit.hpp"

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace engine::platform {

class SoftwareDrawing {
public:
    // Draws one listed object into the part being drawn.
    using DrawOne = std::function<void(const DrawItem&)>;

    // The target's ARGB8888 pixels (empty: there is no software target).
    void setTarget(soft::Pixels px) {
        px_ = px;
        whole();
    }
    bool active() const { return px_.data != nullptr; }
    const soft::Pixels& target() const { return px_; }
    // Draws on the whole target from now on (after parts).
    void whole() {
        dst_ = px_;
        origin_ = {0, 0};
    }

    // A rectangle r drawn through the screen matrix s: the picture stretched over it, or
    // (nullptr) the colour filling it, into the part being drawn.
    void quad(PictureCache& cache, Picture* pic, const Affine& s, const Bounds& r, SDL_Color col);

    // Draws the part r of the target from the items [base, end), split around the opaque
    // picture that hides most of it; below base, everything comes from the underlay.
    void drawRegion(const SDL_Rect& r, std::uint32_t clear, const std::vector<DrawItem>& items, size_t base,
                    const DrawOne& draw);
    // Whether the underlay is there at the target's size.
    bool underlayReady() const;
    // Draws the first count items alone into the underlay, as the target would show them.
    bool makeUnderlay(size_t count, std::uint32_t clear, const std::vector<DrawItem>& items,
                      const DrawOne& draw);

private:
    // Clears (or copies from the underlay when from is past 0; neither when covered) and draws
    // the items [from, to) on the part r of the target, from the last one covering it all.
    void drawPart(const SDL_Rect& r, std::uint32_t clear, const std::vector<DrawItem>& items, size_t from,
                  size_t to, const DrawOne& draw);
    // The scratch buffer as w x h pixels (grown when smaller), for one blit at a time.
    soft::Pixels scratch(int w, int h);

    soft::Pixels px_;
    // The part of px_ being drawn, and where its top left lies on the target.
    soft::Pixels dst_;
    SDL_Point origin_{0, 0};
    // A stretch that is not kept (a size that changes every frame).
    Surface scratch_;
    // The objects that stood still under the changes, drawn alone.
    Surface underlay_;
};

} // namespace engine::platform

#pragma once
// Draws the display tree on an SDL_Renderer, or straight into a software target's pixels.
//
// Every object's corners go through its full transform chain, then through the design-to-screen
// transform (designToScreen, DesignView.hpp). Objects wholly outside the output are skipped.
// Alpha multiplies down the tree; the fill colour tints images and texts and colours
// rectangles.
//
// The renderer walks the tree and hands each object to its pieces:
// - PictureCache: decoded images, text pictures and stretched or tinted copies, kept within
//   budgets (see imageBudget, textKeepFrames).
// - DamageTracker: on software targets, when redrawChangesOnly is set, what changed since the
//   last render (every drawn object compared with the last render's by its key bytes), so that
//   only the union of the old and new screen bounds of what changed, came or went is drawn
//   again, in a few rectangles.
// - SoftwareDrawing: software targets, drawn by the engine itself (soft::), in parts or whole.
// - sdlDraw: GPU targets, through SDL's textures and geometry; and the debug view.
//
// A target can be told where the design space lies on it (setDesignRect, fitDesign): the
// design keeps its proportions there, and the rest of the output shows the scene's backdrop
// carried on: every upright picture or rectangle at least the design's size that reaches an
// edge of the design is drawn again past that edge, mirrored about it (a rectangle simply
// grows), so that the backdrop runs on without a seam to the output's edges, a shade darker
// (kCarriedShade), so that the design stands out as the place of play. What no backdrop reaches
// shows the clear colour.

#include "engine/DisplayObject.hpp"
#include "engine/Physics.hpp"
#include "engine/PictureKey.hpp"
#include "engine/Renderer.hpp"
#include "engine/platform/DamageTracker.hpp"
#include "engine/platform/DesignView.hpp"
#include "engine/platform/FontLibrary.hpp"
#include "engine/platform/PictureCache.hpp"
#include "engine/platform/SoftwareDrawing.hpp"

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace engine::platform {

class SdlRenderer : public Renderer {
public:
    // Draws on target. With pixels (the ARGB8888 surface a software target draws into), the
    // renderer draws straight into them itself; SDL then only draws the debug view.
    SdlRenderer(SDL_Renderer* target, SDL_Surface* pixels, std::filesystem::path resourceDir,
                std::shared_ptr<FontLibrary> fonts, double contentWidth, double contentHeight);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Clears, draws the tree and presents; skipped (the target keeps its picture) when the
    // tree, the output size, the clear colour and the debug view would draw what the last
    // render drew.
    void render(const Group& stage) override;
    // Draws the tree over what is there.
    void draw(const Group& stage);
    // Draws from now on into other pixels of a software target (the window's frame at its
    // new size): copies and texts made for the old size go, decoded images stay.
    void retarget(SDL_Renderer* target, SDL_Surface* pixels);
    // The next render draws, changed or not (the window was exposed, or the target's pixels
    // were drawn over by someone else).
    void invalidate() {
        key_.invalidate();
        damage_.invalidate();
    }
    // The rectangles of the target the last render drew (in the target's pixels); the whole
    // target when it drew everything.
    const std::vector<SDL_Rect>& drawnRects() const { return drawnRects_; }
    // Where the design space lies on the output, in its pixels (w or h 0: stretched over it all).
    void setDesignRect(const DesignRect& r);
    const DesignRect& designRect() const { return design_; }
    // Renders that drew, and renders skipped as unchanged.
    std::uint64_t framesDrawn() const { return drawn_; }
    std::uint64_t framesSkipped() const { return skipped_; }

    Color clearColor{0, 0, 0, 1};
    // How bright a backdrop's pictures are beside the design (1: as in it).
    static constexpr double kCarriedShade = 0.7;
    // Software targets: draw only the changed parts (see above); off, every render draws all.
    bool redrawChangesOnly = false;
    // When set, every body of this world is outlined over the tree (the debug view): solid
    // bodies in green (static), blue (kinematic) or yellow (dynamic), sensors in magenta,
    // switched-off bodies in grey; a spoke shows each body's turn.
    const Physics* physicsOverlay = nullptr;
    // Run after every present (a window shows a software target's pixels here).
    std::function<void()> afterPresent;
    // Text textures not drawn for this many frames are released.
    int textKeepFrames = 60;
    // Decoded images kept at once, in bytes; past it, images the last imageKeepFrames drawings
    // did not show are released, the longest unseen first (and decoded again if they come
    // back). Counted in drawings, not in frames: headless runs draw only what they write.
    size_t imageBudget = 8u << 20;
    int imageKeepFrames = 0;

    bool drawsPixels() const { return soft_.active(); }
    size_t imageCount() const { return cache_.imageCount(); }
    size_t imageBytes() const { return cache_.imageBytes(); }
    size_t textTextureCount() const { return cache_.textCount(); }
    size_t scaledCopyCount() const { return cache_.scaledCount(); }
    SDL_Renderer* sdl() const { return target_; }

private:
    void begin(const Group& stage);
    void drawTree(const Group& stage);
    void renderPixels(const Group& stage);
    void drawItem(const DrawItem& it);
    void drawObject(const DisplayObject& o, const Affine& parent, double parentAlpha);
    void drawImage(const Image& img, const Affine& m, double alpha);
    void drawText(const Text& t, const Affine& m, double alpha);
    // A rectangle r of an object drawn through m: the picture stretched over it, or (nullptr)
    // the colour filling it.
    void quad(Picture* pic, const Affine& m, const Bounds& r, const Color& c, double alpha);
    // A backdrop's mirrored copies past the design's edges (see above); nothing for anything else.
    void carryOn(Picture* pic, const Affine& m, const Bounds& r, const Color& c, double alpha);
    bool offTarget(const Affine& s, const Bounds& r) const;
    void sweep();

    SDL_Renderer* target_;
    double contentWidth_, contentHeight_;
    DesignToScreen view_;
    int outW_ = 0, outH_ = 0;
    PictureKey key_;
    DesignRect design_;
    // The design's rectangle on the output as drawn, and whether the output reaches past it.
    Bounds designOnScreen_;
    bool margins_ = false;
    // While the items are taken, drawing records each object into measured_ instead.
    bool measuring_ = false;
    DrawItem* measured_ = nullptr;
    std::vector<SDL_Rect> drawnRects_;
    std::uint64_t drawn_ = 0, skipped_ = 0;
    // Pictures last: members go in reverse, so what draws goes before the pictures.
    PictureCache cache_;
    DamageTracker damage_;
    SoftwareDrawing soft_;
};

} // namespace engine::platform

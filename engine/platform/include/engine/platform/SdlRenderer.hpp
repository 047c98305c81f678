#pragma once
// Draws the display tree on an SDL_Renderer.
//
// Every object's corners go through its full transform chain, then through the stretch from
// the design space to the output: each axis scaled by its own factor, so the design space
// fills the output exactly. Upright objects are blitted, rotated ones are blitted rotated,
// anything else (skewed, mirrored by a rotation) becomes two triangles (SDL_RenderGeometry).
// Objects wholly outside the output are skipped.
// Alpha multiplies down the tree; the fill colour tints images and texts and colours
// rectangles. Image textures are kept for the renderer's life; text textures are dropped
// when they have not been drawn for a while (counters make a new text on every change).
//
// An image whose file is missing or cannot be decoded draws as a magenta checker of the
// requested size. Images the display list already reported as missing write nothing more;
// a file that fails here writes one console line.
//
// On a software target every scaled blit would stretch the texture into a temporary surface
// first, and tinted or translucent blits take a slow per-pixel path. The renderer keeps each
// texture's pixels and caches copies stretched to the size on screen (exactly the pixels the
// stretch would make) and multiplied by a stable tint and alpha, so an object whose size and
// colour hold still is prepared once and then blitted plainly. The plain blend rounds a
// little differently from the modulating one (a few levels of 255 at most, on tinted or
// translucent objects only); stretching is exact. Fully opaque textures drawn at their own
// size without tint are copied rather than blended, which gives the same pixels. Copies not
// drawn for a while are released.

#include "engine/DisplayObject.hpp"
#include "engine/Physics.hpp"
#include "engine/PictureKey.hpp"
#include "engine/Renderer.hpp"
#include "engine/platform/FontLibrary.hpp"
#include "engine/platform/SdlHandles.hpp"

#include <SDL.h>

#include <compare>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <unordered_set>
#include <vector>

namespace engine::platform {

class SdlRenderer : public Renderer {
public:
    SdlRenderer(SDL_Renderer* target, std::filesystem::path resourceDir, std::shared_ptr<FontLibrary> fonts,
                double contentWidth, double contentHeight);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Clears, draws the tree and presents; skipped (the target keeps its picture) when the
    // tree, the output size, the clear colour and the debug view would draw what the last
    // render drew.
    void render(const Group& stage) override;
    // Draws the tree over what is there.
    void draw(const Group& stage);
    // The next render draws, changed or not (the window was exposed, or the target's pixels
    // were drawn over by someone else).
    void invalidate() { key_.invalidate(); }
    // Renders that drew, and renders skipped as unchanged.
    std::uint64_t framesDrawn() const { return drawn_; }
    std::uint64_t framesSkipped() const { return skipped_; }

    Color clearColor{0, 0, 0, 1};
    // When set, every body of this world is outlined over the tree (the debug view): solid
    // bodies in green (static), blue (kinematic) or yellow (dynamic), sensors in magenta,
    // switched-off bodies in grey; a spoke shows each body's turn.
    const Physics* physicsOverlay = nullptr;
    // Text textures not drawn for this many frames are released.
    int textKeepFrames = 60;

    size_t imageTextureCount() const { return images_.size(); }
    size_t textTextureCount() const { return texts_.size(); }
    size_t scaledCopyCount() const { return scaled_.size(); }
    SDL_Renderer* sdl() const { return target_; }

private:
    struct TextTexture {
        Texture texture;
        int w = 0, h = 0; // pixels
        std::uint64_t lastUsed = 0;
    };
    using TextKey = std::tuple<std::string, int, std::string, int>;
    struct ScaledKey {
        SDL_Texture* source;
        int w, h;
        bool nearest;
        Uint32 tint; // ARGB, 0xffffffff: none
        auto operator<=>(const ScaledKey&) const = default;
    };
    struct ScaledCopy {
        Texture texture; // nullptr: asked for once, not yet made
        size_t bytes = 0;
        std::uint64_t lastUsed = 0;
    };

    void drawTree(const Group& stage);
    void drawObject(const DisplayObject& o, const Affine& parent, double parentAlpha);
    void drawOutlines(const std::vector<BodyOutline>& outlines);
    void drawImage(const Image& img, const Affine& m, double alpha);
    void drawText(const Text& t, const Affine& m, double alpha);
    void quad(SDL_Texture* tex, const Affine& m, const Bounds& r, const Color& c, double alpha);
    SDL_Texture* imageTexture(const Image& img);
    Texture loadTexture(const std::string& path);
    // Takes the surface: frees it, or keeps it as the texture's pixels on software targets.
    Texture fromSurface(Surface s);
    // Drops what is kept about a texture (its pixels, its copies) before its owner frees it.
    void forget(SDL_Texture* tex);
    // The texture stretched to w x h as the software blitter would stretch it and multiplied by
    // the tint, or nullptr. Made when asked for on two frames in a row, so that sizes and
    // colours that change every frame (tweens, fades) make no copies.
    SDL_Texture* scaledCopy(SDL_Texture* tex, int w, int h, bool nearest, SDL_Color tint);
    void dropScaled(std::map<ScaledKey, ScaledCopy>::iterator it);
    bool offTarget(const Affine& s, const Bounds& r) const;
    // ARGB8888 pixels whose alpha is 255 throughout.
    static bool isOpaque(const void* pixels, int w, int h, int pitch);
    SDL_Texture* placeholder();
    void sweepTexts();
    void sweepScaled(std::uint64_t keepFrames);

    SDL_Renderer* target_;
    std::filesystem::path resourceDir_;
    std::shared_ptr<FontLibrary> fonts_;
    double contentWidth_, contentHeight_;
    Affine screen_;
    double textScale_ = 1;
    int outW_ = 0, outH_ = 0;
    bool software_ = false;
    bool copies_ = false; // software, unscaled: blits may use the cached copies
    // Owners first: members go in reverse, so copies and pixels are freed before their textures.
    std::map<std::string, Texture> images_; // nullptr: could not be loaded
    std::map<TextKey, TextTexture> texts_;
    Texture placeholder_;
    // Software targets: the ARGB8888 pixels behind each texture, and stretched copies.
    std::map<SDL_Texture*, Surface> pixels_;
    std::map<ScaledKey, ScaledCopy> scaled_;
    size_t scaledBytes_ = 0;
    std::unordered_set<SDL_Texture*> opaque_; // every pixel's alpha is 255
    std::uint64_t frame_ = 0;
    PictureKey key_;
    std::uint64_t drawn_ = 0, skipped_ = 0;
};

} // namespace engine::platform

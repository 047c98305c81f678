#pragma once
// Draws the display tree on an SDL_Renderer.
//
// Every object's corners go through its full transform chain, then through the stretch from
// the design space to the output: each axis scaled by its own factor, so the design space
// fills the output exactly. Objects wholly outside the output are skipped.
// Alpha multiplies down the tree; the fill colour tints images and texts and colours
// rectangles. Decoded images are kept while they are shown and for a while after, within a
// budget (see imageBudget); text textures are dropped when they have not been drawn for a
// while (counters make a new text on every change).
//
// Two ways of drawing, chosen by the constructor:
// - Through SDL (GPU renderers): textures; upright objects are blitted, rotated ones blitted
//   rotated, anything else (skewed, mirrored by a rotation) becomes two triangles.
// - Straight into the pixels of a software target (soft::): no SDL textures at all, each
//   image kept once, as its ARGB8888 pixels. Upright objects are blitted by runs (opaque
//   spans copied, soft edges blended, transparent spans skipped); everything else is drawn
//   through its full affine map, sampling the nearest pixel. An upright object shown at
//   another size, or tinted, draws from a copy stretched to its size on screen and
//   multiplied by its tint once its size and colour have held still for two frames, so a
//   steady screen is copies and plain blends; sizes and colours that change every frame
//   (tweens, fades) stretch into a scratch buffer instead and make no copies. Copies not
//   drawn for a while are released.
//
// An image whose file is missing or cannot be decoded draws as a magenta checker of the
// requested size. Images the display list already reported as missing write nothing more;
// a file that fails here writes one console line.

#include "engine/DisplayObject.hpp"
#include "engine/Physics.hpp"
#include "engine/PictureKey.hpp"
#include "engine/Renderer.hpp"
#include "engine/platform/FontLibrary.hpp"
#include "engine/platform/SdlHandles.hpp"
#include "engine/platform/SoftwareBlit.hpp"

#include <SDL.h>

#include <compare>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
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
    void invalidate() { key_.invalidate(); }
    // Renders that drew, and renders skipped as unchanged.
    std::uint64_t framesDrawn() const { return drawn_; }
    std::uint64_t framesSkipped() const { return skipped_; }

    Color clearColor{0, 0, 0, 1};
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

    bool drawsPixels() const { return px_.data != nullptr; }
    size_t imageCount() const;
    size_t imageBytes() const { return imageBytes_; }
    size_t textTextureCount() const { return texts_.size(); }
    size_t scaledCopyCount() const { return scaled_.size(); }
    SDL_Renderer* sdl() const { return target_; }

private:
    // A decoded image or text: a texture through SDL, its ARGB8888 pixels on software targets.
    struct Picture {
        Texture texture;
        Surface pixels;
        std::unique_ptr<soft::Runs> runs; // made on the first blit
        int w = 0, h = 0;
        bool nearest = false; // sampled without smoothing (the placeholder)
        size_t bytes = 0;
        std::uint64_t lastUsed = 0;
        soft::Pixels view() const { return soft::view(pixels.get()); }
    };
    using PictureRef = std::unique_ptr<Picture>;
    struct TextTexture {
        PictureRef picture;
        std::uint64_t lastUsed = 0;
    };
    using TextKey = std::tuple<std::string, int, std::string, int>;
    struct ScaledKey {
        const Picture* source;
        int w, h;
        bool nearest;
        Uint32 tint; // ARGB, 0xffffffff: none
        auto operator<=>(const ScaledKey&) const = default;
    };
    struct ScaledCopy {
        PictureRef picture; // nullptr: asked for once, not yet made
        std::uint64_t lastUsed = 0;
    };

    void drawTree(const Group& stage);
    void drawObject(const DisplayObject& o, const Affine& parent, double parentAlpha);
    void drawOutlines(const std::vector<BodyOutline>& outlines);
    void drawImage(const Image& img, const Affine& m, double alpha);
    void drawText(const Text& t, const Affine& m, double alpha);
    // A rectangle r of an object drawn through m: the picture stretched over it, or (nullptr)
    // the colour filling it.
    void quad(Picture* pic, const Affine& m, const Bounds& r, const Color& c, double alpha);
    void quadSdl(Picture* pic, const Affine& s, const Bounds& r, SDL_Color col);
    void quadPixels(Picture* pic, const Affine& s, const Bounds& r, SDL_Color col);
    // The scratch buffer as w x h pixels (grown when smaller), for one blit at a time.
    soft::Pixels scratch(int w, int h);
    const soft::Runs& runs(Picture& p);
    Picture* image(const Image& img);
    // Decodes the images the tree shows that are not decoded yet, several at once (the first
    // screen's images, a new scene's).
    void decodeAhead(const Group& stage);
    void keep(const std::string& file, PictureRef pic);
    PictureRef load(const std::string& path);
    PictureRef fromSurface(Surface s);
    // Drops the copies made of a picture before it goes.
    void forget(const Picture* p);
    // The picture stretched to w x h and multiplied by the tint, or nullptr. Made when asked
    // for on two frames in a row, so that sizes and colours that change every frame make no
    // copies.
    Picture* scaledCopy(Picture* pic, int w, int h, bool nearest, SDL_Color tint);
    void dropScaled(std::map<ScaledKey, ScaledCopy>::iterator it);
    bool offTarget(const Affine& s, const Bounds& r) const;
    Picture* placeholder();
    void sweepTexts();
    void sweepScaled(std::uint64_t keepFrames);
    void sweepImages();

    SDL_Renderer* target_;
    soft::Pixels px_; // the software target's pixels; empty: draw through SDL
    std::filesystem::path resourceDir_;
    std::shared_ptr<FontLibrary> fonts_;
    double contentWidth_, contentHeight_;
    Affine screen_;
    double textScale_ = 1;
    int outW_ = 0, outH_ = 0;
    // Owners of pictures last: members go in reverse, so the copies go before their sources.
    std::map<std::string, PictureRef> images_; // nullptr: could not be loaded
    size_t imageBytes_ = 0;
    std::map<TextKey, TextTexture> texts_;
    PictureRef placeholder_;
    std::map<ScaledKey, ScaledCopy> scaled_;
    size_t scaledBytes_ = 0;
    // A stretch that is not kept (a size that changes every frame).
    Surface scratch_;
    std::uint64_t frame_ = 0;
    PictureKey key_;
    std::uint64_t drawn_ = 0, skipped_ = 0;
};

} // namespace engine::platform

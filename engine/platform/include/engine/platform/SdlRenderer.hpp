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
// On software targets a render draws only what changed when redrawChangesOnly is set: every
// drawn object is compared with the last render's (its PictureKey bytes), and the union of the
// old and new screen bounds of each object that changed, came or went is cleared and drawn
// again, clipped, in a few rectangles (everything, when they would cover most of the target).
// A part is drawn with the very pixels a whole drawing would give it. The clear is skipped
// wherever the first thing drawn is an opaque upright image that covers it.
//
// GPU targets can be given a viewport: the design space is drawn inside it and the rest of the
// output is filled with the bar colour.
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
    void invalidate() {
        key_.invalidate();
        lastValid_ = false;
        underCount_ = 0;
    }
    // The rectangles of the target the last render drew (in the target's pixels); the whole
    // target when it drew everything.
    const std::vector<SDL_Rect>& drawnRects() const { return drawnRects_; }
    // GPU targets: the part of the output the design space is drawn in (w or h 0: all of it).
    void setViewport(const SDL_Rect& r);
    // Renders that drew, and renders skipped as unchanged.
    std::uint64_t framesDrawn() const { return drawn_; }
    std::uint64_t framesSkipped() const { return skipped_; }

    Color clearColor{0, 0, 0, 1};
    // Around a GPU target's viewport.
    Color barColor{0, 0, 0, 1};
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
        // A large rectangle of opaque pixels (source pixels; empty: none), found once.
        SDL_Rect core{0, 0, 0, 0};
        bool coreFound = false;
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

    // One drawn object as a render saw it: its place in the tree, what decides its pixels (its
    // PictureKey bytes in the render's key text), the target pixels it may touch and those it
    // makes opaque (an opaque upright image; else empty).
    struct Item {
        const DisplayObject* object;
        Affine m;
        double alpha;
        size_t keyAt, keyLen;
        SDL_Rect box, cover;
    };

    void begin(const Group& stage);
    void drawTree(const Group& stage);
    void renderPixels(const Group& stage);
    // The rectangles that changed since the last render; false when drawing everything is better.
    bool changedRects(std::vector<SDL_Rect>& out) const;
    // Draws the part r of the target, split around the opaque picture that hides most of it.
    void drawRegion(const SDL_Rect& r, std::uint32_t clear);
    // Clears (or copies from the underlay when from is past 0; neither when covered) and draws
    // the objects [from, to) on the part r of the target, from the last one covering it all.
    void drawPart(const SDL_Rect& r, std::uint32_t clear, size_t from, size_t to);
    // How many objects from the bottom are what they were on the last render.
    size_t unchangedPrefix() const;
    // Whether the underlay holds the first count objects as they are now.
    bool underlayMatches(size_t count) const;
    bool makeUnderlay(size_t count, std::uint32_t clear);
    const SDL_Rect& core(Picture& p);
    void drawItem(const Item& it);
    void drawObject(const DisplayObject& o, const Affine& parent, double parentAlpha);
    void drawOutlines(const std::vector<BodyOutline>& outlines);
    void drawImage(const Image& img, const Affine& m, double alpha);
    void drawText(const Text& t, const Affine& m, double alpha);
    // A rectangle r of an object drawn through m: the picture stretched over it, or (nullptr)
    // the colour filling it.
    void quad(Picture* pic, const Affine& m, const Bounds& r, const Color& c, double alpha);
    void quadSdl(Picture* pic, const Affine& s, const Bounds& r, SDL_Color col);
    void measure(Picture* pic, const Affine& s, const Bounds& r, SDL_Color col, Item& it);
    void quadPixels(Picture* pic, const Affine& s, const Bounds& r, SDL_Color col);
    // The scratch buffer as w x h pixels (grown when smaller), for one blit at a time.
    soft::Pixels scratch(int w, int h);
    const soft::Runs& runs(Picture& p);
    Picture* image(const Image& img);
    // Decodes the images the tree shows that are not decoded yet (the first screen's images, a
    // new scene's), several at once where there are threads.
    void decodeAhead(const Group& stage);
    void keep(const std::string& file, PictureRef pic);
    PictureRef load(const std::string& path); // a UTF-8 path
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
    SDL_Rect viewport_{0, 0, 0, 0};
    // The part of px_ being drawn, and where its top left lies on the target.
    soft::Pixels dst_;
    SDL_Point origin_{0, 0};
    // While the items are taken, drawing records each object into measured_ instead.
    bool measuring_ = false;
    Item* measured_ = nullptr;
    std::vector<Item> items_, lastItems_;
    std::string itemKeys_, lastItemKeys_;
    bool lastValid_ = false;
    int lastW_ = 0, lastH_ = 0;
    std::uint32_t lastClear_ = 0;
    std::vector<SDL_Rect> drawnRects_;
    // The objects that stood still under the changes, drawn alone (see renderPixels).
    Surface underlay_;
    size_t underCount_ = 0, lastStill_ = 0, base_ = 0;
    std::string underKey_;
    std::uint64_t drawn_ = 0, skipped_ = 0;
};

} // namespace engine::platform

#pragma once
// The renderer's pictures: decoded images, rasterised texts and stretched or tinted copies,
// each made once and kept while it is drawn.
//
// A picture is a texture of an SDL renderer, or (for a software target) its ARGB8888 pixels.
// Decoded images are kept while they are shown and for a while after, within a budget; text
// pictures are dropped when they have not been drawn for a while (counters make a new text on
// every change); copies stretched to a size on screen and multiplied by a tint are made once
// their size and colour have held still for two frames, and released when not drawn for a
// while.
//
// An image whose file is missing or cannot be decoded draws as a magenta checker (the
// placeholder). Images the display list already reported as missing write nothing more; a
// file that fails here writes one console line.

#include "engine/DisplayObject.hpp"
#include "engine/platform/FontLibrary.hpp"
#include "engine/platform/SdlHandles.hpp"
#include "engine/platform/SoftwareBlit.hpp"

#include <SDL.h>

#include <compare>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace engine::platform {

// A decoded image or text: a texture through SDL, its ARGB8888 pixels on software targets.
struct Picture {
    Texture texture;
    Surface pixels;
    int w = 0, h = 0;
    bool nearest = false; // sampled without smoothing (the placeholder)
    size_t bytes = 0;
    std::uint64_t lastUsed = 0;
    soft::Pixels view() const { return soft::view(pixels.get()); }
    // The pixels' runs, made on the first call.
    const soft::Runs& runs();
    // A large rectangle of opaque pixels (source pixels; empty: none), found on the first call:
    // the inside of a panel, a card, a framed background.
    const SDL_Rect& core();

private:
    std::unique_ptr<soft::Runs> runs_;
    SDL_Rect core_{0, 0, 0, 0};
    bool coreFound_ = false;
};

class PictureCache {
public:
    PictureCache(std::filesystem::path resourceDir, std::shared_ptr<FontLibrary> fonts);
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // Pictures made from now on: textures of target, or (pixels set) ARGB8888 pixels.
    void setTarget(SDL_Renderer* target, bool pixels);
    // Drops what was made for one output (stretched copies and texts); decoded images stay.
    void dropSized();
    // A drawing begins: pictures used from now on count as seen in it.
    void nextFrame() { ++frame_; }
    std::uint64_t frame() const { return frame_; }

    // The image's picture, decoded on first use; nullptr when it cannot be loaded.
    Picture* image(const Image& img);
    // The text rasterised in white (tinted when drawn) at px pixels, wrapped at wrap pixels
    // (0: one line); nullptr when there is no font or nothing to show.
    Picture* text(const std::string& font, int px, const std::string& text, int wrap);
    // A 4 x 4 magenta and dark purple checker, sampled nearest.
    Picture* placeholder();
    // The picture stretched to w x h and multiplied by the tint, or nullptr. Made when asked
    // for on two frames in a row, so that sizes and colours that change every frame make no
    // copies.
    Picture* scaledCopy(Picture* pic, int w, int h, bool nearest, SDL_Color tint);
    // Decodes the images the tree shows that are not decoded yet (the first screen's images, a
    // new scene's), several at once where there are threads.
    void decodeAhead(const Group& stage);
    // Releases what has not been drawn for long: texts after textKeepFrames drawings and copies
    // after a while (looked at every 30th drawing), and images past imageBudget bytes that the
    // last imageKeepFrames drawings did not show, the longest unseen first.
    void sweep(int textKeepFrames, size_t imageBudget, int imageKeepFrames);

    size_t imageCount() const;
    size_t imageBytes() const { return imageBytes_; }
    size_t textCount() const { return texts_.size(); }
    size_t scaledCount() const { return scaled_.size(); }

private:
    using PictureRef = std::unique_ptr<Picture>;
    struct TextPicture {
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

    void keep(const std::string& file, PictureRef pic);
    PictureRef load(const std::string& path); // a UTF-8 path
    PictureRef fromSurface(Surface s);
    // Drops the copies made of a picture before it goes.
    void forget(const Picture* p);
    void dropScaled(std::map<ScaledKey, ScaledCopy>::iterator it);
    void sweepTexts(int keepFrames);
    void sweepScaled(std::uint64_t keepFrames);
    void sweepImages(size_t budget, int keepFrames);

    SDL_Renderer* target_ = nullptr;
    bool pixels_ = false;
    std::filesystem::path resourceDir_;
    std::shared_ptr<FontLibrary> fonts_;
    std::uint64_t frame_ = 0;
    // Owners of pictures last: members go in reverse, so the copies go before their sources.
    std::map<std::string, PictureRef> images_; // nullptr: could not be loaded
    size_t imageBytes_ = 0;
    std::map<TextKey, TextPicture> texts_;
    PictureRef placeholder_;
    std::map<ScaledKey, ScaledCopy> scaled_;
    size_t scaledBytes_ = 0;
};

} // namespace engine::platform

#pragma once
// Draws the display tree on an SDL_Renderer.
//
// Every object becomes two triangles (SDL_RenderGeometry) whose corners go through the
// object's full transform chain, then through the stretch from the design space to the
// output: each axis scaled by its own factor, so the design space fills the output exactly.
// Alpha multiplies down the tree; the fill colour tints images and texts and colours
// rectangles. Image textures are kept for the renderer's life; text textures are dropped
// when they have not been drawn for a while (counters make a new text on every change).
//
// An image whose file is missing or cannot be decoded draws as a magenta checker of the
// requested size. Images the display list already reported as missing write nothing more;
// a file that fails here writes one console line.

#include "engine/DisplayObject.hpp"
#include "engine/Renderer.hpp"
#include "engine/platform/FontLibrary.hpp"

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace engine::platform {

class SdlRenderer : public Renderer {
public:
    SdlRenderer(SDL_Renderer* target, std::filesystem::path resourceDir, std::shared_ptr<FontLibrary> fonts,
                double contentWidth = 768, double contentHeight = 1136);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Clears, draws the tree and presents.
    void render(const Group& stage) override;
    // Draws the tree over what is there.
    void draw(const Group& stage);

    Color clearColor{0, 0, 0, 1};
    // Text textures not drawn for this many frames are released.
    int textKeepFrames = 60;

    size_t imageTextureCount() const { return images_.size(); }
    size_t textTextureCount() const { return texts_.size(); }
    SDL_Renderer* sdl() const { return target_; }

private:
    struct TextTexture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0; // pixels
        std::uint64_t lastUsed = 0;
    };
    using TextKey = std::tuple<std::string, int, std::string, int>;

    void drawObject(const DisplayObject& o, const Affine& parent, double parentAlpha);
    void drawImage(const Image& img, const Affine& m, double alpha);
    void drawText(const Text& t, const Affine& m, double alpha);
    void quad(SDL_Texture* tex, const Affine& m, const Bounds& r, const Color& c, double alpha);
    SDL_Texture* imageTexture(const Image& img);
    SDL_Texture* loadTexture(const std::string& path);
    SDL_Texture* fromSurface(SDL_Surface* s);
    SDL_Texture* placeholder();
    void sweepTexts();

    SDL_Renderer* target_;
    std::filesystem::path resourceDir_;
    std::shared_ptr<FontLibrary> fonts_;
    double contentWidth_, contentHeight_;
    Affine screen_;
    double textScale_ = 1;
    bool software_ = false;
    std::map<std::string, SDL_Texture*> images_; // nullptr: could not be loaded
    std::map<TextKey, TextTexture> texts_;
    SDL_Texture* placeholder_ = nullptr;
    std::uint64_t frame_ = 0;
};

} // namespace engine::platform

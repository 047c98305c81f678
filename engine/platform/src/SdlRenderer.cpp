#include "engine/platform/SdlRenderer.hpp"

#include "engine/Console.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace engine::platform {

namespace {

Uint8 channel(double v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* target, std::filesystem::path resourceDir,
                         std::shared_ptr<FontLibrary> fonts, double contentWidth, double contentHeight)
    : target_(target), resourceDir_(std::move(resourceDir)), fonts_(std::move(fonts)),
      contentWidth_(contentWidth), contentHeight_(contentHeight) {
    IMG_Init(IMG_INIT_PNG);
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(target_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlRenderer::~SdlRenderer() {
    for (auto& [file, tex] : images_)
        if (tex) SDL_DestroyTexture(tex);
    for (auto& [key, t] : texts_)
        SDL_DestroyTexture(t.texture);
    if (placeholder_) SDL_DestroyTexture(placeholder_);
}

void SdlRenderer::render(const Group& stage) {
    SDL_SetRenderDrawColor(target_, channel(clearColor.r), channel(clearColor.g), channel(clearColor.b),
                           channel(clearColor.a));
    SDL_RenderClear(target_);
    draw(stage);
    SDL_RenderPresent(target_);
}

void SdlRenderer::draw(const Group& stage) {
    ++frame_;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(target_, &w, &h);
    // Stretch to fill: no letterbox, each axis by its own factor.
    const double sx = w / contentWidth_, sy = h / contentHeight_;
    screen_ = Affine::scale(sx, sy);
    // Texts are rasterised at the output's resolution so that they stay sharp when scaled up.
    textScale_ = std::clamp(std::max(sx, sy), 0.25, 8.0);
    drawObject(stage, Affine{}, 1.0);
    if (frame_ % 30 == 0) sweepTexts();
}

void SdlRenderer::drawObject(const DisplayObject& o, const Affine& parent, double parentAlpha) {
    if (o.isRemoved() || !o.isVisible) return;
    const double alpha = parentAlpha * o.alpha;
    if (alpha <= 0) return;
    const Affine m = parent * o.localTransform();
    switch (o.kind()) {
    case Kind::Group:
        for (const auto& c : static_cast<const Group&>(o).children())
            drawObject(*c, m, alpha);
        break;
    case Kind::Image:
        drawImage(static_cast<const Image&>(o), m, alpha);
        break;
    case Kind::Rect:
        quad(nullptr, m, o.localBounds(), o.fill, alpha);
        break;
    case Kind::Text:
        drawText(static_cast<const Text&>(o), m, alpha);
        break;
    }
}

void SdlRenderer::quad(SDL_Texture* tex, const Affine& m, const Bounds& r, const Color& c, double alpha) {
    if (r.isEmpty()) return;
    const Affine s = screen_ * m;
    const SDL_Color col{channel(c.r), channel(c.g), channel(c.b), channel(c.a * alpha)};
    if (col.a == 0) return;

    // Axis-aligned (no rotation or skew, flips allowed): a plain blit. It draws the same
    // pixels as two triangles, and software targets blit many times faster than they
    // rasterise blended, tinted triangles.
    if (std::abs(s.b) < 1e-9 && std::abs(s.c) < 1e-9) {
        const Vec2 p0 = s.apply({r.xMin, r.yMin}), p1 = s.apply({r.xMax, r.yMax});
        const SDL_FRect dst{
            static_cast<float>(std::min(p0.x, p1.x)), static_cast<float>(std::min(p0.y, p1.y)),
            static_cast<float>(std::abs(p1.x - p0.x)), static_cast<float>(std::abs(p1.y - p0.y))};
        if (!tex) {
            SDL_SetRenderDrawColor(target_, col.r, col.g, col.b, col.a);
            SDL_RenderFillRectF(target_, &dst);
            return;
        }
        SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(tex, col.a);
        const int flip = (s.a < 0 ? SDL_FLIP_HORIZONTAL : 0) | (s.d < 0 ? SDL_FLIP_VERTICAL : 0);
        if (flip == 0) {
            SDL_RenderCopyF(target_, tex, nullptr, &dst);
        } else {
            SDL_RenderCopyExF(target_, tex, nullptr, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        }
        return;
    }

    // Rotated without skew or mirror (the usual case: scale, then rotation): a rotated blit
    // about the rectangle's centre.
    const double sx = std::hypot(s.a, s.b), sy = std::hypot(s.c, s.d);
    if (tex && s.determinant() > 0 && std::abs(s.a * s.c + s.b * s.d) < 1e-6 * sx * sy) {
        const Vec2 mid = s.apply(r.centre());
        const double w = r.width() * sx, h = r.height() * sy;
        const SDL_FRect dst{static_cast<float>(mid.x - w / 2), static_cast<float>(mid.y - h / 2),
                            static_cast<float>(w), static_cast<float>(h)};
        SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(tex, col.a);
        // Software targets rotate with smoothing five times slower than without; they serve
        // headless runs and screenshots, where speed matters more than soft edges.
        SDL_ScaleMode mode = SDL_ScaleModeLinear;
        if (software_) {
            SDL_GetTextureScaleMode(tex, &mode);
            SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
        }
        SDL_RenderCopyExF(target_, tex, nullptr, &dst, std::atan2(s.b, s.a) * 180.0 / M_PI, nullptr,
                          SDL_FLIP_NONE);
        if (software_) SDL_SetTextureScaleMode(tex, mode);
        return;
    }

    const Vec2 p[4] = {s.apply({r.xMin, r.yMin}), s.apply({r.xMax, r.yMin}), s.apply({r.xMax, r.yMax}),
                       s.apply({r.xMin, r.yMax})};
    const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = SDL_Vertex{{static_cast<float>(p[i].x), static_cast<float>(p[i].y)}, col, uv[i]};
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    if (tex) {
        // Geometry takes its colour from the vertices only.
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    }
    SDL_RenderGeometry(target_, tex, v, 4, indices, 6);
}

SDL_Texture* SdlRenderer::placeholder() {
    if (placeholder_) return placeholder_;
    // A 4 x 4 magenta and dark purple checker, scaled with nearest sampling: unmistakable.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool light = ((x + y) & 1) == 0;
            const Uint32 px =
                light ? SDL_MapRGBA(s->format, 255, 0, 255, 255) : SDL_MapRGBA(s->format, 60, 0, 60, 255);
            static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = px;
        }
    placeholder_ = fromSurface(s);
    SDL_FreeSurface(s);
    if (placeholder_) {
        SDL_SetTextureScaleMode(placeholder_, SDL_ScaleModeNearest);
        SDL_SetTextureBlendMode(placeholder_, SDL_BLENDMODE_BLEND);
    }
    return placeholder_;
}

SDL_Texture* SdlRenderer::fromSurface(SDL_Surface* s) {
    // Textures in the target's own format blit without a conversion per pixel.
    SDL_Texture* tex = nullptr;
    if (software_) {
        if (SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0)) {
            tex = SDL_CreateTextureFromSurface(target_, conv);
            SDL_FreeSurface(conv);
        }
    }
    if (!tex) tex = SDL_CreateTextureFromSurface(target_, s);
    return tex;
}

SDL_Texture* SdlRenderer::loadTexture(const std::string& path) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) return nullptr;
    SDL_Texture* tex = fromSurface(s);
    SDL_FreeSurface(s);
    return tex;
}

SDL_Texture* SdlRenderer::imageTexture(const Image& img) {
    auto it = images_.find(img.filename);
    if (it != images_.end()) return it->second;
    SDL_Texture* tex = nullptr;
    if (!img.missing) {
        const std::string path = (resourceDir_ / img.filename).string();
        tex = loadTexture(path);
        if (tex) {
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
        } else {
            console::print("IMAGE NOT FOUND: " + img.filename + " (drawn as a placeholder)");
        }
    }
    images_.emplace(img.filename, tex);
    return tex;
}

void SdlRenderer::drawImage(const Image& img, const Affine& m, double alpha) {
    if (SDL_Texture* tex = imageTexture(img)) {
        quad(tex, m, img.localBounds(), img.fill, alpha);
    } else {
        // Placeholders are never tinted: they must look wrong.
        quad(placeholder(), m, img.localBounds(), Color{}, alpha);
    }
}

void SdlRenderer::drawText(const Text& t, const Affine& m, double alpha) {
    if (t.text.empty() || !fonts_) return;
    const int px = static_cast<int>(std::lround(t.fontSize * textScale_));
    const int wrap = t.boxWidth > 0 ? static_cast<int>(std::lround(t.boxWidth * textScale_)) : 0;
    const TextKey key{t.font, px, t.text, wrap};
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        TextTexture tt;
        if (TTF_Font* f = fonts_->font(t.font, px)) {
            // White glyphs: the fill colour tints them at draw time, so one texture serves every colour.
            const SDL_Color white{255, 255, 255, 255};
            SDL_Surface* s =
                wrap > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, t.text.c_str(), white, static_cast<Uint32>(wrap))
                         : TTF_RenderUTF8_Blended(f, t.text.c_str(), white);
            if (s) {
                tt.texture = fromSurface(s);
                tt.w = s->w;
                tt.h = s->h;
                SDL_FreeSurface(s);
                if (tt.texture) SDL_SetTextureBlendMode(tt.texture, SDL_BLENDMODE_BLEND);
            }
        }
        it = texts_.emplace(key, tt).first;
    }
    it->second.lastUsed = frame_;
    if (!it->second.texture) return;
    const Bounds b = t.localBounds();
    if (wrap > 0) {
        // A wrapping box: the lines sit at its top left at their own size.
        const Bounds r{b.xMin, b.yMin, b.xMin + it->second.w / textScale_,
                       b.yMin + it->second.h / textScale_};
        quad(it->second.texture, m, r, t.fill, alpha);
    } else {
        quad(it->second.texture, m, b, t.fill, alpha);
    }
}

void SdlRenderer::sweepTexts() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsed > static_cast<std::uint64_t>(textKeepFrames)) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine::platform

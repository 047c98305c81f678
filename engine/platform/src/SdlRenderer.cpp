#include "engine/platform/SdlRenderer.hpp"

#include "engine/Console.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace engine::platform {

namespace {

Uint8 channel(double v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

constexpr SDL_Color white{255, 255, 255, 255};

// Stretched copies kept at once, in bytes; past it, copies not drawn this frame go.
constexpr size_t scaledBudget = 64u << 20;
// Frames a stretched copy survives without being drawn.
constexpr std::uint64_t scaledKeepFrames = 60;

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

SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::forget(SDL_Texture* tex) {
    for (auto it = scaled_.lower_bound(ScaledKey{tex, INT_MIN, INT_MIN, false, 0});
         it != scaled_.end() && it->first.source == tex;)
        dropScaled(it++);
    pixels_.erase(tex);
    opaque_.erase(tex);
}

bool SdlRenderer::isOpaque(const void* pixels, int w, int h, int pitch) {
    for (int y = 0; y < h; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels) + y * pitch);
        for (int x = 0; x < w; ++x)
            if ((row[x] >> 24) != 0xff) return false;
    }
    return true;
}

void SdlRenderer::dropScaled(std::map<ScaledKey, ScaledCopy>::iterator it) {
    if (it->second.texture) opaque_.erase(it->second.texture.get());
    scaledBytes_ -= it->second.bytes;
    scaled_.erase(it);
}

SDL_Texture* SdlRenderer::scaledCopy(SDL_Texture* tex, int w, int h, bool nearest, SDL_Color tint) {
    const Uint32 argb = static_cast<Uint32>(tint.a) << 24 | static_cast<Uint32>(tint.r) << 16 |
                        static_cast<Uint32>(tint.g) << 8 | tint.b;
    const auto [it, fresh] = scaled_.try_emplace(ScaledKey{tex, w, h, nearest, argb});
    ScaledCopy& entry = it->second;
    const bool stable = !fresh && entry.lastUsed + 1 == frame_;
    entry.lastUsed = frame_;
    if (entry.texture || !stable) return entry.texture.get();
    const auto px = pixels_.find(tex);
    if (px == pixels_.end()) return nullptr;
    SDL_Surface* from = px->second.get();

    // Written once through a lock: a streaming texture on a software target is a plain surface.
    Texture copy(SDL_CreateTexture(target_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h));
    if (!copy) return nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    bool ok = false;
    if (SDL_LockTexture(copy.get(), nullptr, &pixels, &pitch) == 0) {
        if (w == from->w && h == from->h) {
            for (int y = 0; y < h; ++y)
                std::memcpy(static_cast<Uint8*>(pixels) + y * pitch,
                            static_cast<const Uint8*>(from->pixels) + y * from->pitch,
                            static_cast<size_t>(w) * 4);
            ok = true;
        } else if (const Surface dst{SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch,
                                                                        SDL_PIXELFORMAT_ARGB8888)}) {
            ok = (nearest ? SDL_SoftStretch(from, nullptr, dst.get(), nullptr)
                          : SDL_SoftStretchLinear(from, nullptr, dst.get(), nullptr)) == 0;
        }
        if (ok && argb != 0xffffffffu) {
            // The blitter's own modulation: each channel times its factor, over 255.
            for (int y = 0; y < h; ++y) {
                Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + y * pitch);
                for (int x = 0; x < w; ++x) {
                    const Uint32 p = row[x];
                    row[x] = ((p >> 24) * tint.a / 255) << 24 | ((p >> 16 & 0xff) * tint.r / 255) << 16 |
                             ((p >> 8 & 0xff) * tint.g / 255) << 8 | (p & 0xff) * tint.b / 255;
                }
            }
        }
        if (ok && isOpaque(pixels, w, h, pitch)) opaque_.insert(copy.get());
        SDL_UnlockTexture(copy.get());
    }
    if (!ok) return nullptr;
    SDL_SetTextureBlendMode(copy.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(copy.get(), nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    const size_t bytes = static_cast<size_t>(pitch) * static_cast<size_t>(h);
    if (scaledBytes_ + bytes > scaledBudget) sweepScaled(0);
    entry.texture = std::move(copy);
    entry.bytes = bytes;
    scaledBytes_ += bytes;
    return entry.texture.get();
}

void SdlRenderer::sweepScaled(std::uint64_t keepFrames) {
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        if (frame_ - it->second.lastUsed > keepFrames)
            dropScaled(it++);
        else
            ++it;
    }
}

bool SdlRenderer::offTarget(const Affine& s, const Bounds& r) const {
    const Vec2 p[4] = {s.apply({r.xMin, r.yMin}), s.apply({r.xMax, r.yMin}), s.apply({r.xMax, r.yMax}),
                       s.apply({r.xMin, r.yMax})};
    double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    // A few pixels of slack for the rounding of rotated blits.
    constexpr double slack = 4;
    return x1 < -slack || y1 < -slack || x0 > outW_ + slack || y0 > outH_ + slack;
}

void SdlRenderer::render(const Group& stage) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(target_, &w, &h);
    key_.add(w);
    key_.add(h);
    for (double v : {clearColor.r, clearColor.g, clearColor.b, clearColor.a})
        key_.add(v);
    if (physicsOverlay) {
        for (const BodyOutline& b : physicsOverlay->debugOutlines()) {
            key_.add(static_cast<double>(b.type) + (b.isSensor ? 10 : 0) + (b.isActive ? 100 : 0));
            for (const Vec2& p : b.points) {
                key_.add(p.x);
                key_.add(p.y);
            }
            for (double v : {b.centre.x, b.centre.y, b.heading.x, b.heading.y})
                key_.add(v);
        }
    }
    if (!key_.update(stage)) {
        ++skipped_;
        return;
    }
    ++drawn_;
    SDL_SetRenderDrawColor(target_, channel(clearColor.r), channel(clearColor.g), channel(clearColor.b),
                           channel(clearColor.a));
    SDL_RenderClear(target_);
    drawTree(stage);
    SDL_RenderPresent(target_);
}

void SdlRenderer::draw(const Group& stage) {
    // Over pixels the last key does not describe: the next render must draw.
    key_.invalidate();
    drawTree(stage);
}

void SdlRenderer::drawTree(const Group& stage) {
    ++frame_;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(target_, &w, &h);
    outW_ = w;
    outH_ = h;
    // Copies are sized in output pixels; a renderer scale would stretch them once more.
    float rsx = 1, rsy = 1;
    SDL_RenderGetScale(target_, &rsx, &rsy);
    copies_ = software_ && rsx == 1 && rsy == 1;
    // Stretch to fill: no letterbox, each axis by its own factor.
    const double sx = w / contentWidth_, sy = h / contentHeight_;
    screen_ = Affine::scale(sx, sy);
    // Texts are rasterised at the output's resolution so that they stay sharp when scaled up.
    textScale_ = std::clamp(std::max(sx, sy), 0.25, 8.0);
    drawObject(stage, Affine{}, 1.0);
    if (physicsOverlay) drawOutlines(physicsOverlay->debugOutlines());
    if (frame_ % 30 == 0) {
        sweepTexts();
        sweepScaled(scaledKeepFrames);
    }
}

void SdlRenderer::drawOutlines(const std::vector<BodyOutline>& outlines) {
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);
    std::vector<SDL_FPoint> line;
    for (const BodyOutline& b : outlines) {
        SDL_Color c{255, 230, 0, 255}; // dynamic
        if (!b.isActive)
            c = {150, 150, 150, 200};
        else if (b.isSensor)
            c = {255, 40, 220, 255};
        else if (b.type == BodyType::Static)
            c = {40, 255, 90, 255};
        else if (b.type == BodyType::Kinematic)
            c = {60, 160, 255, 255};
        SDL_SetRenderDrawColor(target_, c.r, c.g, c.b, c.a);
        // Two pixels wide, so that the outline shows on any art.
        for (float shift : {0.0f, 1.0f}) {
            line.clear();
            for (const Vec2& p : b.points) {
                const Vec2 q = screen_.apply(p);
                line.push_back({static_cast<float>(q.x) + shift, static_cast<float>(q.y) + shift});
            }
            if (line.empty()) continue;
            line.push_back(line.front());
            SDL_RenderDrawLinesF(target_, line.data(), static_cast<int>(line.size()));
            const Vec2 from = screen_.apply(b.centre), to = screen_.apply(b.heading);
            SDL_RenderDrawLineF(target_, static_cast<float>(from.x) + shift,
                                static_cast<float>(from.y) + shift, static_cast<float>(to.x) + shift,
                                static_cast<float>(to.y) + shift);
        }
    }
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
    if (col.a == 0 || offTarget(s, r)) return;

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
        const int flip = (s.a < 0 ? SDL_FLIP_HORIZONTAL : 0) | (s.d < 0 ? SDL_FLIP_VERTICAL : 0);
        // The blitter truncates the rectangle to whole pixels; the centre of a flip stays as given.
        const SDL_FPoint centre{dst.w / 2.0f, dst.h / 2.0f};
        SDL_FRect at = dst;
        SDL_Texture* src = tex;
        SDL_Color mod = col;
        if (copies_) {
            const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
            int tw = 0, th = 0;
            SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
            SDL_ScaleMode mode = SDL_ScaleModeLinear;
            SDL_GetTextureScaleMode(tex, &mode);
            const bool tinted = (col.r & col.g & col.b & col.a) != 255;
            // A plain blit with nearest sampling stretches while it blends; anything else
            // stretches into a temporary first, which the copy replaces.
            const bool stretch =
                (w != tw || h != th) && w > 0 && h > 0 && (flip != 0 || mode != SDL_ScaleModeNearest);
            const bool nearest = mode == SDL_ScaleModeNearest;
            // A colour that changes every frame (a fade) still gets the stretch kept.
            SDL_Texture* copy =
                tinted ? scaledCopy(tex, stretch ? w : tw, stretch ? h : th, nearest, col) : nullptr;
            const bool baked = copy != nullptr;
            if (!copy && stretch) copy = scaledCopy(tex, w, h, nearest, white);
            if (copy) {
                src = copy;
                if (baked) mod = white;
                if (stretch) {
                    at.w = static_cast<float>(w);
                    at.h = static_cast<float>(h);
                }
            }
        }
        SDL_SetTextureColorMod(src, mod.r, mod.g, mod.b);
        SDL_SetTextureAlphaMod(src, mod.a);
        if (flip == 0) {
            // Fully opaque pixels drawn at their own size without tint or fade blend to
            // themselves: a plain copy gives the same, row by row.
            bool copyOnly = false;
            if ((mod.r & mod.g & mod.b & mod.a) == 255 && opaque_.count(src)) {
                int tw = 0, th = 0;
                SDL_QueryTexture(src, nullptr, nullptr, &tw, &th);
                copyOnly = static_cast<int>(at.w) == tw && static_cast<int>(at.h) == th;
            }
            if (copyOnly) SDL_SetTextureBlendMode(src, SDL_BLENDMODE_NONE);
            SDL_RenderCopyF(target_, src, nullptr, &at);
            if (copyOnly) SDL_SetTextureBlendMode(src, SDL_BLENDMODE_BLEND);
        } else {
            SDL_RenderCopyExF(target_, src, nullptr, &at, 0, &centre, static_cast<SDL_RendererFlip>(flip));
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
        const SDL_FPoint centre{dst.w / 2.0f, dst.h / 2.0f};
        const double angle = std::atan2(s.b, s.a) * 180.0 / M_PI;
        // Software targets rotate with smoothing five times slower than without; they serve
        // headless runs and screenshots, where speed matters more than soft edges. A scaled
        // texture is first stretched to its size on screen: a copy can be that stretch, kept.
        if (copies_) {
            const int iw = static_cast<int>(dst.w), ih = static_cast<int>(dst.h);
            int tw = 0, th = 0;
            SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
            const bool stretch = (iw != tw || ih != th) && iw > 0 && ih > 0;
            const bool tinted = (col.r & col.g & col.b & col.a) != 255;
            SDL_Texture* copy =
                tinted ? scaledCopy(tex, stretch ? iw : tw, stretch ? ih : th, true, col) : nullptr;
            const bool baked = copy != nullptr;
            if (!copy && stretch) copy = scaledCopy(tex, iw, ih, true, white);
            if (copy) {
                const SDL_FRect at{dst.x, dst.y, stretch ? static_cast<float>(iw) : dst.w,
                                   stretch ? static_cast<float>(ih) : dst.h};
                const SDL_Color mod = baked ? white : col;
                SDL_SetTextureColorMod(copy, mod.r, mod.g, mod.b);
                SDL_SetTextureAlphaMod(copy, mod.a);
                SDL_RenderCopyExF(target_, copy, nullptr, &at, angle, &centre, SDL_FLIP_NONE);
                return;
            }
        }
        SDL_ScaleMode mode = SDL_ScaleModeLinear;
        if (software_) {
            SDL_GetTextureScaleMode(tex, &mode);
            SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
        }
        SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(tex, col.a);
        SDL_RenderCopyExF(target_, tex, nullptr, &dst, angle, &centre, SDL_FLIP_NONE);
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
    if (placeholder_) return placeholder_.get();
    // A 4 x 4 magenta and dark purple checker, scaled with nearest sampling: unmistakable.
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32));
    if (!s) return nullptr;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool light = ((x + y) & 1) == 0;
            const Uint32 px =
                light ? SDL_MapRGBA(s->format, 255, 0, 255, 255) : SDL_MapRGBA(s->format, 60, 0, 60, 255);
            static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = px;
        }
    placeholder_ = fromSurface(std::move(s));
    if (placeholder_) {
        SDL_SetTextureScaleMode(placeholder_.get(), SDL_ScaleModeNearest);
        SDL_SetTextureBlendMode(placeholder_.get(), SDL_BLENDMODE_BLEND);
    }
    return placeholder_.get();
}

Texture SdlRenderer::fromSurface(Surface s) {
    if (!s) return nullptr;
    // Textures in the target's own format blit without a conversion per pixel.
    if (software_) {
        const bool argb = s->format->format == SDL_PIXELFORMAT_ARGB8888;
        Surface converted(argb ? nullptr : SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        SDL_Surface* pixels = argb ? s.get() : converted.get();
        if (pixels) {
            Texture tex(SDL_CreateTextureFromSurface(target_, pixels));
            if (tex) {
                if (isOpaque(pixels->pixels, pixels->w, pixels->h, pixels->pitch)) opaque_.insert(tex.get());
                pixels_[tex.get()] = argb ? std::move(s) : std::move(converted);
                return tex;
            }
        }
    }
    return Texture(SDL_CreateTextureFromSurface(target_, s.get()));
}

Texture SdlRenderer::loadTexture(const std::string& path) {
    return fromSurface(Surface(IMG_Load(path.c_str())));
}

SDL_Texture* SdlRenderer::imageTexture(const Image& img) {
    auto it = images_.find(img.filename);
    if (it != images_.end()) return it->second.get();
    Texture tex;
    if (!img.missing) {
        const std::string path = (resourceDir_ / img.filename).string();
        tex = loadTexture(path);
        if (tex) {
            SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(tex.get(), SDL_ScaleModeLinear);
        } else {
            console::print("IMAGE NOT FOUND: " + img.filename + " (drawn as a placeholder)");
        }
    }
    return images_.emplace(img.filename, std::move(tex)).first->second.get();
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
            Surface s(
                wrap > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, t.text.c_str(), white, static_cast<Uint32>(wrap))
                         : TTF_RenderUTF8_Blended(f, t.text.c_str(), white));
            if (s) {
                tt.w = s->w;
                tt.h = s->h;
                tt.texture = fromSurface(std::move(s));
                if (tt.texture) SDL_SetTextureBlendMode(tt.texture.get(), SDL_BLENDMODE_BLEND);
            }
        }
        it = texts_.emplace(key, std::move(tt)).first;
    }
    it->second.lastUsed = frame_;
    if (!it->second.texture) return;
    const Bounds b = t.localBounds();
    if (wrap > 0) {
        // A wrapping box: the lines sit at its top left at their own size.
        const Bounds r{b.xMin, b.yMin, b.xMin + it->second.w / textScale_,
                       b.yMin + it->second.h / textScale_};
        quad(it->second.texture.get(), m, r, t.fill, alpha);
    } else {
        quad(it->second.texture.get(), m, b, t.fill, alpha);
    }
}

void SdlRenderer::sweepTexts() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsed > static_cast<std::uint64_t>(textKeepFrames)) {
            if (it->second.texture) forget(it->second.texture.get());
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine::platform

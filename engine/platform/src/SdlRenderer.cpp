#include "engine/platform/SdlRenderer.hpp"

#include "engine/Console.hpp"
#include "engine/Display.hpp"
#include "engine/Files.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <thread>

namespace engine::platform {

namespace {

Uint8 channel(double v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

// Stretched copies kept at once, in bytes; past it, copies not drawn this frame go.
constexpr size_t scaledBudget = 64u << 20;
// Frames a stretched copy survives without being drawn.
constexpr std::uint64_t scaledKeepFrames = 60;
// A stretch larger than this many targets is never made whole: only what lands on the target.
constexpr long long wholeStretchTargets = 4;

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* target, SDL_Surface* pixels, std::filesystem::path resourceDir,
                         std::shared_ptr<FontLibrary> fonts, double contentWidth, double contentHeight)
    : target_(target), px_(soft::view(pixels)), resourceDir_(std::move(resourceDir)),
      fonts_(std::move(fonts)), contentWidth_(contentWidth), contentHeight_(contentHeight) {
    IMG_Init(IMG_INIT_PNG);
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::retarget(SDL_Renderer* target, SDL_Surface* pixels) {
    target_ = target;
    px_ = soft::view(pixels);
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);
    scaled_.clear();
    scaledBytes_ = 0;
    texts_.clear();
    key_.invalidate();
}

size_t SdlRenderer::imageCount() const {
    size_t n = 0;
    for (const auto& [file, pic] : images_)
        n += pic != nullptr;
    return n;
}

void SdlRenderer::forget(const Picture* p) {
    for (auto it = scaled_.lower_bound(ScaledKey{p, INT_MIN, INT_MIN, false, 0});
         it != scaled_.end() && it->first.source == p;)
        dropScaled(it++);
}

void SdlRenderer::dropScaled(std::map<ScaledKey, ScaledCopy>::iterator it) {
    if (it->second.picture) scaledBytes_ -= it->second.picture->bytes;
    scaled_.erase(it);
}

const soft::Runs& SdlRenderer::runs(Picture& p) {
    if (!p.runs) p.runs = std::make_unique<soft::Runs>(p.view());
    return *p.runs;
}

SdlRenderer::Picture* SdlRenderer::scaledCopy(Picture* pic, int w, int h, bool nearest, SDL_Color tint) {
    const Uint32 argb = static_cast<Uint32>(tint.a) << 24 | static_cast<Uint32>(tint.r) << 16 |
                        static_cast<Uint32>(tint.g) << 8 | tint.b;
    const auto [it, fresh] = scaled_.try_emplace(ScaledKey{pic, w, h, nearest, argb});
    ScaledCopy& entry = it->second;
    const bool stable = !fresh && entry.lastUsed + 1 == frame_;
    entry.lastUsed = frame_;
    if (entry.picture || !stable) return entry.picture.get();

    auto copy = std::make_unique<Picture>();
    copy->pixels.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!copy->pixels) return nullptr;
    const soft::Pixels to = copy->view();
    if (w == pic->w && h == pic->h) {
        const soft::Pixels from = pic->view();
        for (int y = 0; y < h; ++y)
            std::memcpy(to.row(y), from.row(y), static_cast<size_t>(w) * 4);
    } else {
        soft::stretch(pic->view(), to, !nearest);
    }
    soft::modulate(to, {tint.r, tint.g, tint.b, tint.a});
    copy->w = w;
    copy->h = h;
    copy->nearest = nearest;
    copy->bytes = static_cast<size_t>(to.pitch) * 4 * static_cast<size_t>(h);
    if (scaledBytes_ + copy->bytes > scaledBudget) sweepScaled(0);
    scaledBytes_ += copy->bytes;
    entry.picture = std::move(copy);
    return entry.picture.get();
}

void SdlRenderer::sweepScaled(std::uint64_t keepFrames) {
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        if (frame_ - it->second.lastUsed > keepFrames)
            dropScaled(it++);
        else
            ++it;
    }
}

void SdlRenderer::sweepImages() {
    if (imageBytes_ <= imageBudget) return;
    // Oldest first, until the images kept fit the budget; what was drawn lately stays.
    std::vector<std::map<std::string, PictureRef>::iterator> old;
    for (auto it = images_.begin(); it != images_.end(); ++it)
        if (it->second && frame_ - it->second->lastUsed > static_cast<std::uint64_t>(imageKeepFrames))
            old.push_back(it);
    std::sort(old.begin(), old.end(),
              [](const auto& a, const auto& b) { return a->second->lastUsed < b->second->lastUsed; });
    for (auto it : old) {
        if (imageBytes_ <= imageBudget) break;
        forget(it->second.get());
        imageBytes_ -= it->second->bytes;
        images_.erase(it);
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
    // Corners that are not numbers or lie absurdly far out (sizes or scales from bad data)
    // would overflow the pixel arithmetic below: such a shape is not drawn.
    constexpr double far = 1e6;
    if (!(std::abs(x0) < far && std::abs(x1) < far && std::abs(y0) < far && std::abs(y1) < far)) return true;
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
    if (drawsPixels()) {
        const Uint32 clear = static_cast<Uint32>(channel(clearColor.a)) << 24 |
                             static_cast<Uint32>(channel(clearColor.r)) << 16 |
                             static_cast<Uint32>(channel(clearColor.g)) << 8 | channel(clearColor.b);
        for (int y = 0; y < px_.h; ++y)
            std::fill(px_.row(y), px_.row(y) + px_.w, clear);
    } else {
        SDL_SetRenderDrawColor(target_, channel(clearColor.r), channel(clearColor.g), channel(clearColor.b),
                               channel(clearColor.a));
        SDL_RenderClear(target_);
    }
    drawTree(stage);
    SDL_RenderPresent(target_);
    if (afterPresent) afterPresent();
}

void SdlRenderer::draw(const Group& stage) {
    // Over pixels the last key does not describe: the next render must draw.
    key_.invalidate();
    drawTree(stage);
}

void SdlRenderer::drawTree(const Group& stage) {
    ++frame_;
    int w = px_.w, h = px_.h;
    if (!drawsPixels()) SDL_GetRendererOutputSize(target_, &w, &h);
    outW_ = w;
    outH_ = h;
    // Stretch to fill: no letterbox, each axis by its own factor.
    const double sx = w / contentWidth_, sy = h / contentHeight_;
    screen_ = Affine::scale(sx, sy);
    // Texts are rasterised at the output's resolution so that they stay sharp when scaled up.
    textScale_ = std::clamp(std::max(sx, sy), 0.25, 8.0);
    decodeAhead(stage);
    drawObject(stage, Affine{}, 1.0);
    if (physicsOverlay) drawOutlines(physicsOverlay->debugOutlines());
    if (frame_ % 30 == 0) {
        sweepTexts();
        sweepScaled(scaledKeepFrames);
    }
    sweepImages();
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

void SdlRenderer::quad(Picture* pic, const Affine& m, const Bounds& r, const Color& c, double alpha) {
    if (r.isEmpty()) return;
    const Affine s = screen_ * m;
    const SDL_Color col{channel(c.r), channel(c.g), channel(c.b), channel(c.a * alpha)};
    if (col.a == 0 || offTarget(s, r)) return;
    if (drawsPixels())
        quadPixels(pic, s, r, col);
    else
        quadSdl(pic, s, r, col);
}

namespace {

bool upright(const Affine& s) {
    return std::abs(s.b) < 1e-9 && std::abs(s.c) < 1e-9;
}

// The rectangle's screen corners as a float rectangle (flips undone).
SDL_FRect screenRect(const Affine& s, const Bounds& r) {
    const Vec2 p0 = s.apply({r.xMin, r.yMin}), p1 = s.apply({r.xMax, r.yMax});
    return {static_cast<float>(std::min(p0.x, p1.x)), static_cast<float>(std::min(p0.y, p1.y)),
            static_cast<float>(std::abs(p1.x - p0.x)), static_cast<float>(std::abs(p1.y - p0.y))};
}

Uint32 argbOf(SDL_Color c) {
    return static_cast<Uint32>(c.a) << 24 | static_cast<Uint32>(c.r) << 16 | static_cast<Uint32>(c.g) << 8 |
           c.b;
}

} // namespace

void SdlRenderer::quadPixels(Picture* pic, const Affine& s, const Bounds& r, SDL_Color col) {
    // Pixels are whole: a rectangle starts and ends where SDL's blitter would put it
    // (coordinates truncated), so fills and blits meet without seams.
    if (!pic) {
        if (upright(s)) {
            const SDL_FRect f = screenRect(s, r);
            soft::fill(
                px_,
                {static_cast<int>(f.x), static_cast<int>(f.y), static_cast<int>(f.w), static_cast<int>(f.h)},
                argbOf(col));
        } else {
            soft::fillTransformed(px_, r.width(), r.height(), s * Affine::translate(r.xMin, r.yMin),
                                  argbOf(col));
        }
        return;
    }
    const soft::Mod mod{col.r, col.g, col.b, col.a};
    if (upright(s) && s.a > 0 && s.d > 0) {
        const SDL_FRect f = screenRect(s, r);
        const int x = static_cast<int>(f.x), y = static_cast<int>(f.y);
        const int w = static_cast<int>(f.w), h = static_cast<int>(f.h);
        if (w <= 0 || h <= 0) return;
        const bool stretch = w != pic->w || h != pic->h;
        if (stretch && static_cast<long long>(w) * h > wholeStretchTargets * px_.w * px_.h) {
            // Drawn far larger than the target: clipped first, and only the part on the target
            // is stretched, so that a frame's memory stays bounded by the target's size.
            const int x0 = std::max(0, x), y0 = std::max(0, y);
            const int x1 = std::min(px_.w, x + w), y1 = std::min(px_.h, y + h);
            if (x0 >= x1 || y0 >= y1) return;
            soft::Pixels part = scratch(x1 - x0, y1 - y0);
            if (!part.data) return;
            soft::stretchPart(pic->view(), w, h, x0 - x, y0 - y, part, !pic->nearest);
            soft::blit(px_, x0, y0, part, soft::Runs(part), mod);
            return;
        }
        Picture* src = pic;
        soft::Mod m = mod;
        if (!mod.none()) {
            if (Picture* baked = scaledCopy(pic, w, h, pic->nearest, col)) {
                src = baked;
                m = {};
            }
        }
        if (src == pic && stretch) {
            if (Picture* copy = scaledCopy(pic, w, h, pic->nearest, {255, 255, 255, 255})) src = copy;
        }
        if (src->w == w && src->h == h) {
            soft::blit(px_, x, y, src->view(), runs(*src), m);
            return;
        }
        // A size that is not kept: stretched into the scratch buffer for this blit alone.
        soft::Pixels tmp = scratch(w, h);
        if (!tmp.data) return;
        soft::stretch(pic->view(), tmp, !pic->nearest);
        soft::blit(px_, x, y, tmp, soft::Runs(tmp), m);
        return;
    }
    // Turned, flipped or skewed: each screen pixel samples the source through the inverse. A
    // steady tint is baked into a copy at the source's own size.
    const Affine toScreen =
        s * Affine::translate(r.xMin, r.yMin) * Affine::scale(r.width() / pic->w, r.height() / pic->h);
    Picture* src = pic;
    soft::Mod m = mod;
    if (!mod.none()) {
        if (Picture* baked = scaledCopy(pic, pic->w, pic->h, pic->nearest, col)) {
            src = baked;
            m = {};
        }
    }
    soft::blitTransformed(px_, src->view(), toScreen, m);
}

soft::Pixels SdlRenderer::scratch(int w, int h) {
    if (!scratch_ || scratch_->w < w || scratch_->h < h)
        scratch_.reset(SDL_CreateRGBSurfaceWithFormat(0, std::max(w, scratch_ ? scratch_->w : 0),
                                                      std::max(h, scratch_ ? scratch_->h : 0), 32,
                                                      SDL_PIXELFORMAT_ARGB8888));
    if (!scratch_) return {};
    soft::Pixels p = soft::view(scratch_.get());
    p.w = w;
    p.h = h;
    return p;
}

void SdlRenderer::quadSdl(Picture* pic, const Affine& s, const Bounds& r, SDL_Color col) {
    SDL_Texture* tex = pic ? pic->texture.get() : nullptr;
    if (pic && !tex) return;
    if (upright(s)) {
        const SDL_FRect dst = screenRect(s, r);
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
            const SDL_FPoint centre{dst.w / 2.0f, dst.h / 2.0f};
            SDL_RenderCopyExF(target_, tex, nullptr, &dst, 0, &centre, static_cast<SDL_RendererFlip>(flip));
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
        SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(tex, col.a);
        SDL_RenderCopyExF(target_, tex, nullptr, &dst, angle, &centre, SDL_FLIP_NONE);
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

SdlRenderer::Picture* SdlRenderer::placeholder() {
    if (placeholder_) return placeholder_.get();
    // A 4 x 4 magenta and dark purple checker, scaled with nearest sampling: unmistakable.
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!s) return nullptr;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool light = ((x + y) & 1) == 0;
            static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = light ? 0xffff00ffu : 0xff3c003cu;
        }
    placeholder_ = fromSurface(std::move(s));
    if (placeholder_) {
        placeholder_->nearest = true;
        if (placeholder_->texture) SDL_SetTextureScaleMode(placeholder_->texture.get(), SDL_ScaleModeNearest);
    }
    return placeholder_.get();
}

SdlRenderer::PictureRef SdlRenderer::fromSurface(Surface s) {
    if (!s) return nullptr;
    auto pic = std::make_unique<Picture>();
    pic->w = s->w;
    pic->h = s->h;
    if (drawsPixels()) {
        // Kept once, in the target's own format, so blits need no conversion per pixel.
        if (s->format->format != SDL_PIXELFORMAT_ARGB8888)
            s.reset(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (!s) return nullptr;
        pic->bytes = static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h);
        pic->pixels = std::move(s);
        return pic;
    }
    pic->texture.reset(SDL_CreateTextureFromSurface(target_, s.get()));
    if (!pic->texture) return nullptr;
    pic->bytes = static_cast<size_t>(pic->w) * static_cast<size_t>(pic->h) * 4;
    SDL_SetTextureBlendMode(pic->texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(pic->texture.get(), SDL_ScaleModeLinear);
    return pic;
}

namespace {

// The header was checked before; the decoded picture must agree. The file is read through the
// engine's file helper (a regular file, without blocking, of sane size) and decoded from memory.
Surface decode(const std::filesystem::path& file) {
    const files::ReadResult read = files::readRegularFile(file, kMaxImageFileBytes);
    if (read.status != files::ReadStatus::Ok) return nullptr;
    Surface s(IMG_Load_RW(SDL_RWFromConstMem(read.bytes.data(), static_cast<int>(read.bytes.size())), 1));
    if (s && (s->w > kMaxImageSide || s->h > kMaxImageSide)) s.reset();
    return s;
}

} // namespace

SdlRenderer::PictureRef SdlRenderer::load(const std::string& path) {
    return fromSurface(decode(path));
}

void SdlRenderer::keep(const std::string& file, PictureRef pic) {
    if (pic)
        imageBytes_ += pic->bytes;
    else
        console::print("IMAGE NOT FOUND: " + file + " (drawn as a placeholder)");
    images_.emplace(file, std::move(pic));
}

SdlRenderer::Picture* SdlRenderer::image(const Image& img) {
    auto it = images_.find(img.filename);
    if (it == images_.end()) {
        if (img.missing) {
            it = images_.emplace(img.filename, nullptr).first;
        } else {
            keep(img.filename, load((resourceDir_ / img.filename).string()));
            it = images_.find(img.filename);
        }
    }
    if (it->second) it->second->lastUsed = frame_;
    return it->second.get();
}

void SdlRenderer::decodeAhead(const Group& stage) {
    std::vector<std::string> files;
    std::set<std::string> seen;
    // What drawing will ask for: the same walk.
    std::function<void(const DisplayObject&, double)> visit = [&](const DisplayObject& o,
                                                                  double parentAlpha) {
        if (o.isRemoved() || !o.isVisible || parentAlpha * o.alpha <= 0) return;
        if (o.kind() == Kind::Group) {
            for (const auto& c : static_cast<const Group&>(o).children())
                visit(*c, parentAlpha * o.alpha);
        } else if (o.kind() == Kind::Image) {
            const auto& img = static_cast<const Image&>(o);
            if (!img.missing && !images_.count(img.filename) && seen.insert(img.filename).second)
                files.push_back(img.filename);
        }
    };
    visit(stage, 1.0);
    if (files.size() < 2) return;
    // Decoding and the conversion to the target's format run in a few threads; pictures and
    // textures are made here, in order, so the result is the same as decoding one by one.
    std::vector<Surface> decoded(files.size());
    std::atomic<size_t> next{0};
    const bool argb = drawsPixels();
    auto work = [&] {
        for (size_t i; (i = next++) < files.size();) {
            Surface s = decode(resourceDir_ / files[i]);
            if (s && argb && s->format->format != SDL_PIXELFORMAT_ARGB8888)
                s.reset(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_ARGB8888, 0));
            decoded[i] = std::move(s);
        }
    };
    const size_t threads =
        std::min<size_t>({files.size(), 4, std::max(1u, std::thread::hardware_concurrency())});
    std::vector<std::thread> pool;
    for (size_t t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    for (auto& t : pool)
        t.join();
    for (size_t i = 0; i < files.size(); ++i)
        keep(files[i], fromSurface(std::move(decoded[i])));
}

void SdlRenderer::drawImage(const Image& img, const Affine& m, double alpha) {
    if (Picture* pic = image(img)) {
        quad(pic, m, img.localBounds(), img.fill, alpha);
    } else if (Picture* ph = placeholder()) {
        // Placeholders are never tinted: they must look wrong.
        quad(ph, m, img.localBounds(), Color{}, alpha);
    }
}

void SdlRenderer::drawText(const Text& t, const Affine& m, double alpha) {
    if (t.text.empty() || !fonts_) return;
    // Sizes from data are bounded before they become whole pixels.
    auto pixels = [](double v, double most) { return std::isfinite(v) ? std::clamp(v, 0.0, most) : 0.0; };
    const int px = static_cast<int>(std::lround(pixels(t.fontSize * textScale_, 1024)));
    if (px <= 0) return;
    const int wrap =
        t.boxWidth > 0 ? static_cast<int>(std::lround(pixels(t.boxWidth * textScale_, 16384))) : 0;
    const TextKey key{t.font, px, t.text, wrap};
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        TextTexture tt;
        if (TTF_Font* f = fonts_->font(t.font, px)) {
            // White glyphs: the fill colour tints them at draw time, so one texture serves every colour.
            const SDL_Color white{255, 255, 255, 255};
            tt.picture = fromSurface(Surface(
                wrap > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, t.text.c_str(), white, static_cast<Uint32>(wrap))
                         : TTF_RenderUTF8_Blended(f, t.text.c_str(), white)));
        }
        it = texts_.emplace(key, std::move(tt)).first;
    }
    it->second.lastUsed = frame_;
    Picture* pic = it->second.picture.get();
    if (!pic) return;
    const Bounds b = t.localBounds();
    if (wrap > 0) {
        // A wrapping box: the lines sit at its top left at their own size.
        const Bounds r{b.xMin, b.yMin, b.xMin + pic->w / textScale_, b.yMin + pic->h / textScale_};
        quad(pic, m, r, t.fill, alpha);
    } else {
        quad(pic, m, b, t.fill, alpha);
    }
}

void SdlRenderer::sweepTexts() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsed > static_cast<std::uint64_t>(textKeepFrames)) {
            if (it->second.picture) forget(it->second.picture.get());
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine::platform

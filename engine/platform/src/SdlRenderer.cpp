#include "engine/platform/SdlRenderer.hpp"

#include "engine/Console.hpp"
#include "engine/Display.hpp"
#include "engine/Files.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <thread>
#include <unordered_map>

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
    invalidate();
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

void SdlRenderer::setViewport(const SDL_Rect& r) {
    viewport_ = r.w > 0 && r.h > 0 ? r : SDL_Rect{0, 0, 0, 0};
    key_.invalidate();
}

void SdlRenderer::render(const Group& stage) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(target_, &w, &h);
    key_.add(w);
    key_.add(h);
    for (int v : {viewport_.x, viewport_.y, viewport_.w, viewport_.h})
        key_.add(v);
    for (double v :
         {clearColor.r, clearColor.g, clearColor.b, clearColor.a, barColor.r, barColor.g, barColor.b})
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
        drawnRects_.clear();
        return;
    }
    ++drawn_;
    if (drawsPixels()) {
        renderPixels(stage);
    } else {
        SDL_RenderSetViewport(target_, nullptr);
        const bool bars = viewport_.w > 0;
        const Color& outside = bars ? barColor : clearColor;
        SDL_SetRenderDrawColor(target_, channel(outside.r), channel(outside.g), channel(outside.b),
                               channel(outside.a));
        SDL_RenderClear(target_);
        if (bars) {
            SDL_RenderSetViewport(target_, &viewport_);
            const SDL_Rect inside{0, 0, viewport_.w, viewport_.h};
            SDL_SetRenderDrawColor(target_, channel(clearColor.r), channel(clearColor.g),
                                   channel(clearColor.b), channel(clearColor.a));
            SDL_RenderFillRect(target_, &inside);
        }
        drawTree(stage);
        drawnRects_.assign(1, SDL_Rect{0, 0, w, h});
    }
    SDL_RenderPresent(target_);
    if (afterPresent) afterPresent();
}

void SdlRenderer::draw(const Group& stage) {
    // Over pixels the last key does not describe: the next render must draw.
    invalidate();
    drawTree(stage);
}

void SdlRenderer::begin(const Group& stage) {
    ++frame_;
    int w = px_.w, h = px_.h;
    if (!drawsPixels()) {
        SDL_GetRendererOutputSize(target_, &w, &h);
        if (viewport_.w > 0) {
            w = viewport_.w;
            h = viewport_.h;
        }
    }
    outW_ = w;
    outH_ = h;
    // Stretch to fill: no letterbox, each axis by its own factor.
    const double sx = w / contentWidth_, sy = h / contentHeight_;
    screen_ = Affine::scale(sx, sy);
    // Texts are rasterised at the output's resolution so that they stay sharp when scaled up.
    textScale_ = std::clamp(std::max(sx, sy), 0.25, 8.0);
    dst_ = px_;
    origin_ = {0, 0};
    decodeAhead(stage);
}

void SdlRenderer::drawTree(const Group& stage) {
    begin(stage);
    drawObject(stage, Affine{}, 1.0);
    if (physicsOverlay) drawOutlines(physicsOverlay->debugOutlines());
    if (frame_ % 30 == 0) {
        sweepTexts();
        sweepScaled(scaledKeepFrames);
    }
    sweepImages();
}

namespace {

bool overlaps(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.w >= inner.x + inner.w &&
           outer.y + outer.h >= inner.y + inner.h;
}

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}

long long area(const SDL_Rect& r) {
    return static_cast<long long>(r.w) * r.h;
}

} // namespace

void SdlRenderer::renderPixels(const Group& stage) {
    begin(stage);
    // What this render draws, object by object, without drawing it.
    items_.clear();
    itemKeys_.clear();
    measuring_ = true;
    drawObject(stage, Affine{}, 1.0);
    measuring_ = false;

    const Uint32 clear = static_cast<Uint32>(channel(clearColor.a)) << 24 |
                         static_cast<Uint32>(channel(clearColor.r)) << 16 |
                         static_cast<Uint32>(channel(clearColor.g)) << 8 | channel(clearColor.b);
    const SDL_Rect whole{0, 0, outW_, outH_};
    const bool partial = redrawChangesOnly && lastValid_ && !physicsOverlay && outW_ == lastW_ &&
                         outH_ == lastH_ && clear == lastClear_;
    const bool parts = partial && changedRects(drawnRects_);
    if (!parts) drawnRects_.assign(1, whole);
    // The objects under the first one that changed stood still: drawn once into the underlay,
    // they come back from it by a copy (the map under its spinning wheel). Made when the same
    // objects have stood still under changes on two renders in a row.
    base_ = 0;
    if (parts) {
        const size_t still = unchangedPrefix();
        if (still > 0 && underlayMatches(still)) {
            base_ = still;
        } else if (still > 0 && still == lastStill_ && makeUnderlay(still, clear)) {
            base_ = still;
        }
        lastStill_ = still;
    } else {
        lastStill_ = 0;
    }
    for (const SDL_Rect& r : drawnRects_)
        drawRegion(r, clear);
    dst_ = px_;
    origin_ = {0, 0};
    if (physicsOverlay) drawOutlines(physicsOverlay->debugOutlines());
    if (frame_ % 30 == 0) {
        sweepTexts();
        sweepScaled(scaledKeepFrames);
    }
    sweepImages();

    items_.swap(lastItems_);
    itemKeys_.swap(lastItemKeys_);
    lastValid_ = true;
    lastW_ = outW_;
    lastH_ = outH_;
    lastClear_ = clear;
}

size_t SdlRenderer::unchangedPrefix() const {
    size_t n = 0;
    while (n < items_.size() && n < lastItems_.size() && items_[n].object == lastItems_[n].object &&
           items_[n].keyLen == lastItems_[n].keyLen &&
           std::memcmp(itemKeys_.data() + items_[n].keyAt, lastItemKeys_.data() + lastItems_[n].keyAt,
                       items_[n].keyLen) == 0)
        ++n;
    return n;
}

bool SdlRenderer::underlayMatches(size_t count) const {
    if (!underlay_ || underlay_->w != outW_ || underlay_->h != outH_ || count != underCount_) return false;
    const size_t bytes = count == items_.size() ? itemKeys_.size() : items_[count].keyAt;
    return underKey_.size() == bytes && std::memcmp(underKey_.data(), itemKeys_.data(), bytes) == 0;
}

bool SdlRenderer::makeUnderlay(size_t count, std::uint32_t clear) {
    if (!underlay_ || underlay_->w != outW_ || underlay_->h != outH_)
        underlay_.reset(SDL_CreateRGBSurfaceWithFormat(0, outW_, outH_, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!underlay_) return false;
    // Drawn as the target would be, with only the objects below count.
    const soft::Pixels target = px_;
    px_ = soft::view(underlay_.get());
    drawPart({0, 0, outW_, outH_}, clear, 0, count);
    px_ = target;
    underCount_ = count;
    underKey_.assign(itemKeys_, 0, count == items_.size() ? itemKeys_.size() : items_[count].keyAt);
    return true;
}

bool SdlRenderer::changedRects(std::vector<SDL_Rect>& out) const {
    const std::vector<Item>& was = lastItems_;
    const std::vector<Item>& now = items_;
    auto same = [&](const Item& a, const Item& b) {
        return a.keyLen == b.keyLen &&
               std::memcmp(lastItemKeys_.data() + a.keyAt, itemKeys_.data() + b.keyAt, a.keyLen) == 0;
    };
    std::vector<SDL_Rect> rects;
    auto add = [&](const SDL_Rect& r) {
        if (r.w > 0 && r.h > 0) rects.push_back(r);
    };
    auto changed = [&](const Item& a, const Item& b) {
        if (same(a, b)) return;
        add(a.box);
        add(b.box);
    };
    const bool sameObjects = was.size() == now.size() &&
                             std::equal(was.begin(), was.end(), now.begin(),
                                        [](const Item& a, const Item& b) { return a.object == b.object; });
    if (sameObjects) {
        for (size_t i = 0; i < now.size(); ++i)
            changed(was[i], now[i]);
    } else {
        // Objects came or went: the others are found by identity, and must keep their order
        // (a change of order changes what covers what: everything is drawn).
        std::unordered_map<const DisplayObject*, size_t> before;
        before.reserve(was.size());
        for (size_t i = 0; i < was.size(); ++i)
            if (!before.emplace(was[i].object, i).second) return false;
        std::vector<char> kept(was.size(), 0);
        size_t last = 0;
        bool any = false;
        for (const Item& it : now) {
            const auto f = before.find(it.object);
            if (f == before.end()) {
                add(it.box);
                continue;
            }
            if ((any && f->second <= last) || kept[f->second]) return false;
            any = true;
            last = f->second;
            kept[f->second] = 1;
            changed(was[f->second], it);
        }
        for (size_t i = 0; i < was.size(); ++i)
            if (!kept[i]) add(was[i].box);
    }
    // Neighbours whose union costs little more than the two become one rectangle.
    constexpr long long kSlack = 64 * 64;
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects.size() && !merged; ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const SDL_Rect u = unite(rects[i], rects[j]);
                if (area(u) <= area(rects[i]) + area(rects[j]) + kSlack) {
                    rects[i] = u;
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
            }
    }
    constexpr size_t kMostRects = 16;
    if (rects.size() > kMostRects) {
        SDL_Rect u = rects.front();
        for (const SDL_Rect& r : rects)
            u = unite(u, r);
        rects.assign(1, u);
    }
    long long total = 0;
    for (const SDL_Rect& r : rects)
        total += area(r);
    // A part costs what the same pixels of a whole drawing cost: only when the parts cover
    // (nearly) everything is one whole drawing better.
    if (total * 10 > static_cast<long long>(outW_) * outH_ * 9) return false;
    out = std::move(rects);
    return true;
}

void SdlRenderer::drawRegion(const SDL_Rect& r, std::uint32_t clear) {
    // The topmost opaque picture that hides a good share of r (a panel over the screen below):
    // inside it nothing under it is drawn, around it the bands are drawn as usual.
    const size_t n = items_.size();
    const Item* hider = nullptr;
    for (size_t i = n; i-- > base_ && !hider;) {
        SDL_Rect in;
        const Item& it = items_[i];
        if (it.cover.w > 0 && SDL_IntersectRect(&it.cover, &r, &in) && area(in) * 4 >= area(r) &&
            area(in) >= 64 * 64)
            hider = &it;
    }
    SDL_Rect in;
    if (!hider || !SDL_IntersectRect(&hider->cover, &r, &in) || contains(hider->cover, r)) {
        drawPart(r, clear, base_, n);
        return;
    }
    drawPart(in, clear, base_, n);
    const SDL_Rect bands[4] = {{r.x, r.y, r.w, in.y - r.y},
                               {r.x, in.y + in.h, r.w, r.y + r.h - in.y - in.h},
                               {r.x, in.y, in.x - r.x, in.h},
                               {in.x + in.w, in.y, r.x + r.w - in.x - in.w, in.h}};
    for (const SDL_Rect& b : bands)
        if (b.w > 0 && b.h > 0) drawPart(b, clear, base_, n);
}

void SdlRenderer::drawPart(const SDL_Rect& r, std::uint32_t clear, size_t from, size_t to) {
    dst_ = {px_.row(r.y) + r.x, r.w, r.h, px_.pitch};
    origin_ = {r.x, r.y};
    // What the last object covering all of r hides is not drawn (nor cleared).
    bool covered = false;
    for (size_t i = to; i-- > from;)
        if (contains(items_[i].cover, r)) {
            from = i;
            covered = true;
            break;
        }
    if (!covered) {
        if (from > 0) {
            // Everything below from stood still: it comes from the underlay.
            const soft::Pixels under = soft::view(underlay_.get());
            for (int y = 0; y < dst_.h; ++y)
                std::memcpy(dst_.row(y), under.row(r.y + y) + r.x, static_cast<size_t>(r.w) * 4);
        } else {
            for (int y = 0; y < dst_.h; ++y)
                std::fill(dst_.row(y), dst_.row(y) + dst_.w, clear);
        }
    }
    for (size_t i = from; i < to; ++i)
        if (overlaps(items_[i].box, r)) drawItem(items_[i]);
}

const SDL_Rect& SdlRenderer::core(Picture& p) {
    if (p.coreFound) return p.core;
    p.coreFound = true;
    const soft::Runs& rs = runs(p);
    if (rs.opaque()) {
        p.core = {0, 0, p.w, p.h};
        return p.core;
    }
    // The opaque run through the middle of the middle row, grown up and down while every row
    // is opaque across it: the inside of a panel, a card, a framed background.
    auto opaqueSpan = [&](int y, int x0, int x1) {
        for (const soft::Runs::Run* run = rs.begin(y); run != rs.end(y); ++run)
            if (run->opaque && run->x <= x0 && run->x + run->len >= x1) return true;
        return false;
    };
    const int cy = p.h / 2, cx = p.w / 2;
    if (p.h <= 0 || p.w <= 0) return p.core;
    for (const soft::Runs::Run* run = rs.begin(cy); run != rs.end(cy); ++run) {
        if (!run->opaque || run->x > cx || run->x + run->len <= cx) continue;
        const int x0 = run->x, x1 = run->x + run->len;
        int y0 = cy, y1 = cy + 1;
        while (y0 > 0 && opaqueSpan(y0 - 1, x0, x1))
            --y0;
        while (y1 < p.h && opaqueSpan(y1, x0, x1))
            ++y1;
        p.core = {x0, y0, x1 - x0, y1 - y0};
        break;
    }
    return p.core;
}

void SdlRenderer::drawItem(const Item& it) {
    const DisplayObject& o = *it.object;
    switch (o.kind()) {
    case Kind::Group:
        break;
    case Kind::Image:
        drawImage(static_cast<const Image&>(o), it.m, it.alpha);
        break;
    case Kind::Rect:
        quad(nullptr, it.m, o.localBounds(), o.fill, it.alpha);
        break;
    case Kind::Text:
        drawText(static_cast<const Text&>(o), it.m, it.alpha);
        break;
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
    default:
        if (measuring_) {
            const size_t at = itemKeys_.size();
            PictureKey::describe(o, m, alpha, itemKeys_);
            items_.push_back({&o, m, alpha, at, itemKeys_.size() - at, {0, 0, 0, 0}, {0, 0, 0, 0}});
            measured_ = &items_.back();
        }
        if (o.kind() == Kind::Image)
            drawImage(static_cast<const Image&>(o), m, alpha);
        else if (o.kind() == Kind::Rect)
            quad(nullptr, m, o.localBounds(), o.fill, alpha);
        else
            drawText(static_cast<const Text&>(o), m, alpha);
        if (measured_ && o.kind() != Kind::Text) {
            // A picture or rectangle is drawn from what measure() added to its key alone (its
            // whole pixels when upright): its matrix is left out, so that a drift in the last
            // bits of a position (a group's anchor worked out from turning contents) that
            // moves no pixel is no change.
            const size_t at = measured_->keyAt;
            std::fill(itemKeys_.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                      itemKeys_.begin() + static_cast<std::ptrdiff_t>(at) + 1 + 6 * sizeof(double), '\0');
            measured_->keyLen = itemKeys_.size() - at;
        }
        measured_ = nullptr;
        break;
    }
}

void SdlRenderer::quad(Picture* pic, const Affine& m, const Bounds& r, const Color& c, double alpha) {
    if (r.isEmpty()) return;
    const Affine s = screen_ * m;
    const SDL_Color col{channel(c.r), channel(c.g), channel(c.b), channel(c.a * alpha)};
    if (col.a == 0 || offTarget(s, r)) return;
    if (measuring_) {
        if (measured_) measure(pic, s, r, col, *measured_);
        return;
    }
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

void SdlRenderer::measure(Picture* pic, const Affine& s, const Bounds& r, SDL_Color col, Item& it) {
    // What decides the pixels drawn: an upright rectangle or picture lands on whole pixels
    // (as quadPixels() places it), anything else on its exact screen matrix and rectangle.
    if (upright(s) && (!pic || (s.a > 0 && s.d > 0))) {
        const SDL_FRect f = screenRect(s, r);
        const int whole[] = {1, static_cast<int>(f.x), static_cast<int>(f.y), static_cast<int>(f.w),
                             static_cast<int>(f.h)};
        itemKeys_.append(reinterpret_cast<const char*>(whole), sizeof whole);
    } else {
        const char turned = 2;
        const double exact[] = {s.a, s.b, s.c, s.d, s.tx, s.ty, r.xMin, r.yMin, r.xMax, r.yMax};
        itemKeys_ += turned;
        itemKeys_.append(reinterpret_cast<const char*>(exact), sizeof exact);
    }
    // Every pixel a blit or fill may touch lies within the corners' bounds, widened by one
    // for the rounding of turned and stretched pictures.
    Bounds b = s.mapBounds(r);
    if (pic) {
        // A picture touches no more than its visible pixels' hull shows (a turned disc, not
        // its square), widened by a source pixel for the neighbours a smooth stretch blends.
        const soft::Hull& h = runs(*pic).hull();
        if (h.empty()) return;
        const Affine toScreen =
            s * Affine::translate(r.xMin, r.yMin) * Affine::scale(r.width() / pic->w, r.height() / pic->h);
        // The octagon: the hull's square of columns and rows, widened, cut by the band of its
        // diagonals, widened too. Its corners' screen bounds are those of what the picture
        // touches (a turned disc's octagon, not the bounds of its square and band apart).
        const double s0 = h.s0 - 2.0, s1 = h.s1 + 4.0, d0 = h.d0 - 3.0, d1 = h.d1 + 3.0;
        std::array<Vec2, 12> poly{Vec2{h.x0 - 1.0, h.y0 - 1.0}, Vec2{h.x1 + 2.0, h.y0 - 1.0},
                                  Vec2{h.x1 + 2.0, h.y1 + 2.0}, Vec2{h.x0 - 1.0, h.y1 + 2.0}};
        size_t n = 4;
        // Keeps the part where kx * x + ky * y >= lo (a convex polygon gains a corner at most).
        auto cut = [&](double kx, double ky, double lo) {
            std::array<Vec2, 12> out{};
            size_t m = 0;
            for (size_t i = 0; i < n; ++i) {
                const Vec2 p = poly[i], q = poly[(i + 1) % n];
                const double fp = kx * p.x + ky * p.y - lo, fq = kx * q.x + ky * q.y - lo;
                if (fp >= 0) out[m++] = p;
                if ((fp >= 0) != (fq >= 0)) {
                    const double t = fp / (fp - fq);
                    out[m++] = {p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t};
                }
            }
            poly = out;
            n = m;
        };
        cut(1, 1, s0);
        cut(-1, -1, -s1);
        cut(1, -1, d0);
        cut(-1, 1, -d1);
        if (n == 0) return;
        Bounds oct{1e300, 1e300, -1e300, -1e300};
        for (size_t i = 0; i < n; ++i) {
            const Vec2 p = toScreen.apply(poly[i]);
            oct = {std::min(oct.xMin, p.x), std::min(oct.yMin, p.y), std::max(oct.xMax, p.x),
                   std::max(oct.yMax, p.y)};
        }
        b = {std::max(b.xMin, oct.xMin), std::max(b.yMin, oct.yMin), std::min(b.xMax, oct.xMax),
             std::min(b.yMax, oct.yMax)};
    }
    const int x0 = std::max(0, static_cast<int>(std::floor(b.xMin)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(b.yMin)) - 1);
    const int x1 = std::min(outW_, static_cast<int>(std::ceil(b.xMax)) + 1);
    const int y1 = std::min(outH_, static_cast<int>(std::ceil(b.yMax)) + 1);
    if (x0 >= x1 || y0 >= y1) return;
    it.box = {x0, y0, x1 - x0, y1 - y0};
    // An opaque picture blitted upright at full alpha (tinted or not, stretched or not) leaves
    // nothing of what was under it; a picture with an opaque core, nothing under the core
    // (less a source pixel at its edges, which a smooth stretch blends with its neighbours).
    if (pic && col.a == 255 && upright(s) && s.a > 0 && s.d > 0) {
        const SDL_FRect f = screenRect(s, r);
        const int x = static_cast<int>(f.x), y = static_cast<int>(f.y);
        const int w = static_cast<int>(f.w), h = static_cast<int>(f.h);
        const SDL_Rect& c = core(*pic);
        if (c.w == pic->w && c.h == pic->h) {
            it.cover = {x, y, w, h};
        } else if (c.w > 2 && c.h > 2 && w > 0 && h > 0) {
            const double kx = static_cast<double>(w) / pic->w, ky = static_cast<double>(h) / pic->h;
            const int cx0 = x + static_cast<int>(std::ceil((c.x + 1) * kx)) + 1;
            const int cy0 = y + static_cast<int>(std::ceil((c.y + 1) * ky)) + 1;
            const int cx1 = x + static_cast<int>(std::floor((c.x + c.w - 1) * kx)) - 1;
            const int cy1 = y + static_cast<int>(std::floor((c.y + c.h - 1) * ky)) - 1;
            if (cx1 > cx0 && cy1 > cy0) it.cover = {cx0, cy0, cx1 - cx0, cy1 - cy0};
        }
    }
}

void SdlRenderer::quadPixels(Picture* pic, const Affine& s, const Bounds& r, SDL_Color col) {
    // Pixels are whole: a rectangle starts and ends where SDL's blitter would put it
    // (coordinates truncated), so fills and blits meet without seams.
    if (!pic) {
        if (upright(s)) {
            const SDL_FRect f = screenRect(s, r);
            soft::fill(dst_,
                       {static_cast<int>(f.x) - origin_.x, static_cast<int>(f.y) - origin_.y,
                        static_cast<int>(f.w), static_cast<int>(f.h)},
                       argbOf(col));
        } else {
            soft::fillTransformed(dst_, r.width(), r.height(), s * Affine::translate(r.xMin, r.yMin),
                                  argbOf(col), origin_);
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
            // Drawn far larger than the target: clipped first (to the part of the target being
            // drawn), and only that part is stretched, so that a frame's memory stays bounded
            // by the target's size.
            const int x0 = std::max(origin_.x, x), y0 = std::max(origin_.y, y);
            const int x1 = std::min(origin_.x + dst_.w, x + w), y1 = std::min(origin_.y + dst_.h, y + h);
            if (x0 >= x1 || y0 >= y1) return;
            soft::Pixels part = scratch(x1 - x0, y1 - y0);
            if (!part.data) return;
            soft::stretchPart(pic->view(), w, h, x0 - x, y0 - y, part, !pic->nearest);
            soft::blit(dst_, x0 - origin_.x, y0 - origin_.y, part, soft::Runs(part), mod);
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
            soft::blit(dst_, x - origin_.x, y - origin_.y, src->view(), runs(*src), m);
            return;
        }
        // A size that is not kept: stretched into the scratch buffer for this blit alone.
        soft::Pixels tmp = scratch(w, h);
        if (!tmp.data) return;
        soft::stretch(pic->view(), tmp, !pic->nearest);
        soft::blit(dst_, x - origin_.x, y - origin_.y, tmp, soft::Runs(tmp), m);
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
    soft::blitTransformed(dst_, src->view(), runs(*src), toScreen, m, origin_);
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
    return fromSurface(decode(files::pathFromUtf8(path)));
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
            keep(img.filename, load(files::utf8(resourceDir_ / img.filename)));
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
        PEA_THREADS ? std::min<size_t>({files.size(), 4, std::max(1u, std::thread::hardware_concurrency())})
                    : 1;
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

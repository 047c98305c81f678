#include "engine/platform/SoftwareDrawing.hpp"

#include "engine/platform/DrawMath.hpp"

#include <algorithm>
#include <cstring>

namespace engine::platform {

using namespace drawMath;

namespace {

// A stretch larger than this many targets is never made whole: only what lands on the target.
constexpr long long wholeStretchTargets = 4;

} // namespace

void SoftwareDrawing::quad(PictureCache& cache, Picture* pic, const Affine& s, const Bounds& r,
                           SDL_Color col) {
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
            if (Picture* baked = cache.scaledCopy(pic, w, h, pic->nearest, col)) {
                src = baked;
                m = {};
            }
        }
        if (src == pic && stretch) {
            if (Picture* copy = cache.scaledCopy(pic, w, h, pic->nearest, {255, 255, 255, 255})) src = copy;
        }
        if (src->w == w && src->h == h) {
            soft::blit(dst_, x - origin_.x, y - origin_.y, src->view(), src->runs(), m);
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
        if (Picture* baked = cache.scaledCopy(pic, pic->w, pic->h, pic->nearest, col)) {
            src = baked;
            m = {};
        }
    }
    soft::blitTransformed(dst_, src->view(), src->runs(), toScreen, m, origin_);
}

soft::Pixels SoftwareDrawing::scratch(int w, int h) {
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

bool SoftwareDrawing::underlayReady() const {
    return underlay_ && underlay_->w == px_.w && underlay_->h == px_.h;
}

bool SoftwareDrawing::makeUnderlay(size_t count, std::uint32_t clear, const std::vector<DrawItem>& items,
                                   const DrawOne& draw) {
    if (!underlayReady())
        underlay_.reset(SDL_CreateRGBSurfaceWithFormat(0, px_.w, px_.h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!underlay_) return false;
    // Drawn as the target would be, with only the objects below count.
    const soft::Pixels target = px_;
    px_ = soft::view(underlay_.get());
    drawPart({0, 0, px_.w, px_.h}, clear, items, 0, count, draw);
    px_ = target;
    whole();
    return true;
}

void SoftwareDrawing::drawRegion(const SDL_Rect& r, std::uint32_t clear, const std::vector<DrawItem>& items,
                                 size_t base, const DrawOne& draw) {
    // The topmost opaque picture that hides a good share of r (a panel over the screen below):
    // inside it nothing under it is drawn, around it the bands are drawn as usual.
    const size_t n = items.size();
    const DrawItem* hider = nullptr;
    for (size_t i = n; i-- > base && !hider;) {
        SDL_Rect in;
        const DrawItem& it = items[i];
        if (it.cover.w > 0 && SDL_IntersectRect(&it.cover, &r, &in) && area(in) * 4 >= area(r) &&
            area(in) >= 64 * 64)
            hider = &it;
    }
    SDL_Rect in;
    if (!hider || !SDL_IntersectRect(&hider->cover, &r, &in) || contains(hider->cover, r)) {
        drawPart(r, clear, items, base, n, draw);
        return;
    }
    drawPart(in, clear, items, base, n, draw);
    const SDL_Rect bands[4] = {{r.x, r.y, r.w, in.y - r.y},
                               {r.x, in.y + in.h, r.w, r.y + r.h - in.y - in.h},
                               {r.x, in.y, in.x - r.x, in.h},
                               {in.x + in.w, in.y, r.x + r.w - in.x - in.w, in.h}};
    for (const SDL_Rect& b : bands)
        if (b.w > 0 && b.h > 0) drawPart(b, clear, items, base, n, draw);
}

void SoftwareDrawing::drawPart(const SDL_Rect& r, std::uint32_t clear, const std::vector<DrawItem>& items,
                               size_t from, size_t to, const DrawOne& draw) {
    dst_ = {px_.row(r.y) + r.x, r.w, r.h, px_.pitch};
    origin_ = {r.x, r.y};
    // What the last object covering all of r hides is not drawn (nor cleared).
    bool covered = false;
    for (size_t i = to; i-- > from;)
        if (contains(items[i].cover, r)) {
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
        if (overlaps(items[i].box, r)) draw(items[i]);
}

} // namespace engine::platform

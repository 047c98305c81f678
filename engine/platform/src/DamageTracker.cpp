#include "engine/platform/DamageTracker.hpp"

#include "engine/PictureKey.hpp"
#include "engine/platform/DrawMath.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace engine::platform {

using namespace drawMath;

void DamageTracker::begin() {
    items_.clear();
    keys_.clear();
}

DrawItem& DamageTracker::add(const DisplayObject& o, const Affine& m, double alpha) {
    const size_t at = keys_.size();
    PictureKey::describe(o, m, alpha, keys_);
    items_.push_back({&o, m, alpha, at, keys_.size() - at, {0, 0, 0, 0}, {0, 0, 0, 0}});
    return items_.back();
}

void DamageTracker::finish(DrawItem& it, bool keyedByPlace) {
    if (!keyedByPlace) return;
    // The matrix (six numbers after the kind byte) is left out, so that a drift in the last
    // bits of a position (a group's anchor worked out from turning contents) that moves no
    // pixel is no change.
    const size_t at = it.keyAt;
    std::fill(keys_.begin() + static_cast<std::ptrdiff_t>(at) + 1,
              keys_.begin() + static_cast<std::ptrdiff_t>(at) + 1 + 6 * sizeof(double), '\0');
    it.keyLen = keys_.size() - at;
}

void DamageTracker::measure(DrawItem& it, Picture* pic, const Affine& s, const Bounds& r, SDL_Color col,
                            int outW, int outH) {
    // What decides the pixels drawn: an upright rectangle or picture lands on whole pixels
    // (as the software drawing places it), anything else on its exact screen matrix and
    // rectangle.
    if (upright(s) && (!pic || (s.a > 0 && s.d > 0))) {
        const SDL_FRect f = screenRect(s, r);
        const int whole[] = {1, static_cast<int>(f.x), static_cast<int>(f.y), static_cast<int>(f.w),
                             static_cast<int>(f.h)};
        keys_.append(reinterpret_cast<const char*>(whole), sizeof whole);
    } else {
        const char turned = 2;
        const double exact[] = {s.a, s.b, s.c, s.d, s.tx, s.ty, r.xMin, r.yMin, r.xMax, r.yMax};
        keys_ += turned;
        keys_.append(reinterpret_cast<const char*>(exact), sizeof exact);
    }
    // Every pixel a blit or fill may touch lies within the corners' bounds, widened by one
    // for the rounding of turned and stretched pictures.
    Bounds b = s.mapBounds(r);
    if (pic) {
        // A picture touches no more than its visible pixels' hull shows (a turned disc, not
        // its square), widened by a source pixel for the neighbours a smooth stretch blends.
        const soft::Hull& h = pic->runs().hull();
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
    const int x1 = std::min(outW, static_cast<int>(std::ceil(b.xMax)) + 1);
    const int y1 = std::min(outH, static_cast<int>(std::ceil(b.yMax)) + 1);
    if (x0 >= x1 || y0 >= y1) return;
    // An object drawn in several pieces (a backdrop carried past the design's edges) touches
    // all of them.
    SDL_Rect box{x0, y0, x1 - x0, y1 - y0};
    if (it.box.w > 0 && it.box.h > 0) SDL_UnionRect(&it.box, &box, &box);
    it.box = box;
    // An opaque picture blitted upright at full alpha (tinted or not, stretched or not) leaves
    // nothing of what was under it; a picture with an opaque core, nothing under the core
    // (less a source pixel at its edges, which a smooth stretch blends with its neighbours).
    if (pic && col.a == 255 && upright(s) && s.a > 0 && s.d > 0) {
        const SDL_FRect f = screenRect(s, r);
        const int x = static_cast<int>(f.x), y = static_cast<int>(f.y);
        const int w = static_cast<int>(f.w), h = static_cast<int>(f.h);
        const SDL_Rect& c = pic->core();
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

size_t DamageTracker::unchangedPrefix() const {
    size_t n = 0;
    while (n < items_.size() && n < lastItems_.size() && items_[n].object == lastItems_[n].object &&
           items_[n].keyLen == lastItems_[n].keyLen &&
           std::memcmp(keys_.data() + items_[n].keyAt, lastKeys_.data() + lastItems_[n].keyAt,
                       items_[n].keyLen) == 0)
        ++n;
    return n;
}

bool DamageTracker::underlayHolds(size_t count) const {
    if (count != underCount_) return false;
    const size_t bytes = count == items_.size() ? keys_.size() : items_[count].keyAt;
    return underKey_.size() == bytes && std::memcmp(underKey_.data(), keys_.data(), bytes) == 0;
}

void DamageTracker::underlayMade(size_t count) {
    underCount_ = count;
    underKey_.assign(keys_, 0, count == items_.size() ? keys_.size() : items_[count].keyAt);
}

void DamageTracker::commit(int w, int h, std::uint32_t clear) {
    items_.swap(lastItems_);
    keys_.swap(lastKeys_);
    lastValid_ = true;
    lastW_ = w;
    lastH_ = h;
    lastClear_ = clear;
}

bool DamageTracker::changedRects(int outW, int outH, std::vector<SDL_Rect>& out) const {
    const std::vector<DrawItem>& was = lastItems_;
    const std::vector<DrawItem>& now = items_;
    auto same = [&](const DrawItem& a, const DrawItem& b) {
        return a.keyLen == b.keyLen &&
               std::memcmp(lastKeys_.data() + a.keyAt, keys_.data() + b.keyAt, a.keyLen) == 0;
    };
    std::vector<SDL_Rect> rects;
    auto add = [&](const SDL_Rect& r) {
        if (r.w > 0 && r.h > 0) rects.push_back(r);
    };
    auto changed = [&](const DrawItem& a, const DrawItem& b) {
        if (same(a, b)) return;
        add(a.box);
        add(b.box);
    };
    const bool sameObjects = was.size() == now.size() && std::equal(was.begin(), was.end(), now.begin(),
                                                                    [](const DrawItem& a, const DrawItem& b) {
                                                                        return a.object == b.object;
                                                                    });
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
        for (const DrawItem& it : now) {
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
    if (total * 10 > static_cast<long long>(outW) * outH * 9) return false;
    out = std::move(rects);
    return true;
}

} // namespace engine::platform

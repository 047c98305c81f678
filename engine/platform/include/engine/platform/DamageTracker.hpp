#pragma once
// What changed on the screen since the last render: the damage tracking of a software target.
//
// A render lists every object it draws with the bytes that decide its pixels (its PictureKey
// bytes; for a picture or rectangle drawn upright, its whole pixels in place of its matrix, so
// that a drift in a position's last bits that moves no pixel is no change), the target pixels
// it may touch and those it makes opaque. Compared with the last render's list one by one, the
// union of the old and new bounds of each object that changed, came or went is what must be
// drawn again, merged into a few rectangles (or everything, when they would cover most of the
// target). The objects from the bottom that are what they were (the map under its spinning
// wheel) can come from an underlay drawn once; the tracker keeps what the underlay holds.

#include "engine/DisplayObject.hpp"
#include "engine/platform/PictureCache.hpp"

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine::platform {

// One drawn object as a render saw it: its place in the tree, what decides its pixels (its
// bytes in the render's key text), the target pixels it may touch and those it makes opaque
// (an opaque upright image; else empty).
struct DrawItem {
    const DisplayObject* object;
    Affine m;
    double alpha;
    size_t keyAt, keyLen;
    SDL_Rect box, cover;
};

class DamageTracker {
public:
    // Starts this render's list.
    void begin();
    // Adds an object drawn through m (its own transform chain) at the inherited alpha. The
    // reference holds until the next add.
    DrawItem& add(const DisplayObject& o, const Affine& m, double alpha);
    // Where a picture (nullptr: a filled rectangle) drawn over r through the screen matrix s
    // lands on a w x h target, and what decides its pixels there.
    void measure(DrawItem& it, Picture* pic, const Affine& s, const Bounds& r, SDL_Color col, int w, int h);
    // Ends an item. A picture or rectangle is keyed by what measure() added alone (its whole
    // pixels when upright), its matrix left out; a text by all of its bytes.
    void finish(DrawItem& it, bool keyedByPlace);

    const std::vector<DrawItem>& items() const { return items_; }
    // Whether there is a last render at this size and clear colour to compare with.
    bool comparable(int w, int h, std::uint32_t clear) const {
        return lastValid_ && w == lastW_ && h == lastH_ && clear == lastClear_;
    }
    // The rectangles of a w x h target that changed since the last render; false when drawing
    // everything is better.
    bool changedRects(int w, int h, std::vector<SDL_Rect>& out) const;
    // How many objects from the bottom are what they were on the last render.
    size_t unchangedPrefix() const;
    // How many objects stood still under the changes on the last render (0: none, or it drew
    // everything).
    size_t lastStill() const { return lastStill_; }
    void setStill(size_t n) { lastStill_ = n; }
    // Whether the underlay holds the first count objects as they are now; that it now does.
    bool underlayHolds(size_t count) const;
    void underlayMade(size_t count);
    // Ends the render: its list is what the next one compares with.
    void commit(int w, int h, std::uint32_t clear);
    // Nothing to compare with: the next render draws everything.
    void invalidate() {
        lastValid_ = false;
        underCount_ = 0;
    }

private:
    std::vector<DrawItem> items_, lastItems_;
    std::string keys_, lastKeys_;
    bool lastValid_ = false;
    int lastW_ = 0, lastH_ = 0;
    std::uint32_t lastClear_ = 0;
    size_t underCount_ = 0, lastStill_ = 0;
    std::string underKey_;
};

} // namespace engine::platform

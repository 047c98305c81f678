#pragma once
// What a display tree draws, written out flat: for every object a renderer would draw, in
// drawing order, its kind, its full transform, its inherited alpha, its own rectangle and
// colour, and its content (the image's file, the text's string, font and box). Hidden,
// removed and fully transparent subtrees are left out, as renderers leave them out.
//
// Two trees with equal keys draw the same picture, so a renderer that keeps the last key can
// skip a frame whose tree has not changed. Nothing is hashed: keys compare byte for byte, so
// a change can never be mistaken for none. Taking a key walks the tree once and costs a small
// fraction of drawing it.

#include "engine/DisplayObject.hpp"

#include <string>

namespace engine {

class PictureKey {
public:
    // Takes the key of the tree. Returns whether it differs from the key taken last (the
    // first key always differs).
    bool update(const Group& stage);
    // Adds what else decides the picture (the output's size, a clear colour, overlays) to
    // the key being taken, before update() is called.
    void add(double v);
    // Makes the next update() report a change (the output was lost or exposed).
    void invalidate() { valid_ = false; }
    // Appends to out what decides the pixels of one object drawn through m at the inherited
    // alpha (the bytes the key holds for it): renderers compare objects with it one by one.
    static void describe(const DisplayObject& o, const Affine& m, double alpha, std::string& out);

private:
    void object(const DisplayObject& o, const Affine& parent, double parentAlpha);
    std::string last_, next_;
    bool valid_ = false;
};

} // namespace engine

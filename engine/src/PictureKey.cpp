/*
 * Tells whether the picture has changed since the last call by writing what would be drawn into a
 * byte string and comparing it with the previous one. The walk starts at the stage and carries
 * transform and opacity down to the leaves, which append their bytes in child order. Values passed
 * to add go into the same string, so they must come before the update they should count for.
 */
#include "engine/PictureKey.hpp"

#include <cstdint>

namespace engine {

namespace {

void bytes(std::string& out, const void* p, size_t n) {
    out.append(static_cast<const char*>(p), n);
}

// The length goes first so that neighbouring strings stay distinct: "ab", "c" and "a", "bc" give
// different bytes.
void text(std::string& out, const std::string& s) {
    const std::uint64_t n = s.size();
    bytes(out, &n, sizeof n);
    out += s;
}

} // namespace

void PictureKey::add(double v) {
    bytes(next_, &v, sizeof v);
}

bool PictureKey::update(const Group& stage) {
    object(stage, Affine{}, 1.0);
    const bool changed = !valid_ || next_ != last_;
    last_.swap(next_);
    // next_ only grows by appending, so it must be emptied for the next call.
    next_.clear();
    valid_ = true;
    return changed;
}

void PictureKey::object(const DisplayObject& o, const Affine& parent, double parentAlpha) {
    // The same walk as drawing: what a renderer skips cannot change the picture.
    if (o.isRemoved() || !o.isVisible) return;
    const double alpha = parentAlpha * o.alpha;
    if (alpha <= 0) return;
    const Affine m = parent * o.localTransform();
    if (o.kind() == Kind::Group) {
        for (const auto& c : static_cast<const Group&>(o).children())
            object(*c, m, alpha);
        return;
    }
    describe(o, m, alpha, next_);
}

void PictureKey::describe(const DisplayObject& o, const Affine& m, double alpha, std::string& out) {
    const auto kind = static_cast<char>(o.kind());
    bytes(out, &kind, 1);
    const double numbers[] = {m.a, m.b, m.c, m.d, m.tx, m.ty, alpha, o.fill.r, o.fill.g, o.fill.b, o.fill.a};
    bytes(out, numbers, sizeof numbers);
    const Bounds b = o.localBounds();
    const double box[] = {b.xMin, b.yMin, b.xMax, b.yMax};
    bytes(out, box, sizeof box);
    if (o.kind() == Kind::Image) {
        const auto& img = static_cast<const Image&>(o);
        text(out, img.filename);
        const char missing = img.missing ? 1 : 0;
        bytes(out, &missing, 1);
    } else if (o.kind() == Kind::Text) {
        const auto& t = static_cast<const Text&>(o);
        text(out, t.text);
        text(out, t.font);
        const double size[] = {t.fontSize, t.boxWidth, t.boxHeight};
        bytes(out, size, sizeof size);
    }
}

} // namespace engine

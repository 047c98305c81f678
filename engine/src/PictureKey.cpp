#include "engine/PictureKey.hpp"

#include <cstdint>

namespace engine {

void PictureKey::add(double v) {
    bytes(&v, sizeof v);
}

void PictureKey::text(const std::string& s) {
    const std::uint64_t n = s.size();
    bytes(&n, sizeof n);
    next_ += s;
}

bool PictureKey::update(const Group& stage) {
    object(stage, Affine{}, 1.0);
    const bool changed = !valid_ || next_ != last_;
    last_.swap(next_);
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
    const auto kind = static_cast<char>(o.kind());
    bytes(&kind, 1);
    const double numbers[] = {m.a, m.b, m.c, m.d, m.tx, m.ty, alpha, o.fill.r, o.fill.g, o.fill.b, o.fill.a};
    bytes(numbers, sizeof numbers);
    const Bounds b = o.localBounds();
    const double box[] = {b.xMin, b.yMin, b.xMax, b.yMax};
    bytes(box, sizeof box);
    if (o.kind() == Kind::Image) {
        const auto& img = static_cast<const Image&>(o);
        text(img.filename);
        const char missing = img.missing ? 1 : 0;
        bytes(&missing, 1);
    } else if (o.kind() == Kind::Text) {
        const auto& t = static_cast<const Text&>(o);
        text(t.text);
        text(t.font);
        const double size[] = {t.fontSize, t.boxWidth, t.boxHeight};
        bytes(size, sizeof size);
    }
}

} // namespace engine

/*
 * Implements a tree of drawable objects: geometry, visibility, hit tests and changes of parent. A
 * group owns its children through shared references, while each child keeps a link back that
 * insertAt sets and detach or markRemoved clears; the two sides must change together. World
 * positions are computed on demand by walking up the parents, so nothing needs refreshing after a
 * move. Text sizes come from a replaceable measuring function shared by all texts.
 */
#include "engine/DisplayObject.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte letter counts
// once.
size_t utf8Length(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

} // namespace

// Used until a renderer installs real font metrics: an average glyph is a little over half
// as wide as the font size.
TextMetrics estimateText(const Text& t) {
    const double glyph = 0.55 * t.fontSize, lineHeight = 1.2 * t.fontSize;
    const double chars = static_cast<double>(utf8Length(t.text));
    if (t.boxWidth > 0) {
        // At least one glyph per line avoids a division by zero in narrow boxes. Size 20 in a box
        // 115 wide gives 10 glyphs of 11 per line, so 25 characters need 3 lines of 24, or 72.
        const double perLine = std::max(1.0, std::floor(t.boxWidth / glyph));
        const double lines = std::max(1.0, std::ceil(chars / perLine));
        return {t.boxWidth, t.boxHeight > 0 ? t.boxHeight : lines * lineHeight};
    }
    return {chars * glyph, lineHeight};
}

namespace {
TextMeasurer measurer = &estimateText;
} // namespace

void setTextMeasurer(TextMeasurer m) {
    // Null restores the estimate, so measureText can call the pointer unchecked.
    measurer = m ? m : &estimateText;
}
TextMetrics measureText(const Text& text) {
    return measurer(text);
}

const char* DisplayObject::kindName() const {
    switch (kind_) {
    case Kind::Group:
        return "group";
    case Kind::Image:
        return "image";
    case Kind::Rect:
        return "rect";
    case Kind::Text:
        return "text";
    }
    return "object";
}

bool DisplayObject::isDescendantOf(const DisplayObject& root) const {
    for (GroupRef p = parent(); p; p = p->parent())
        if (p.get() == &root) return true;
    return false;
}

void DisplayObject::removeSelf() {
    if (removed_) return;
    if (GroupRef p = parent()) p->detach(*this);
    markRemoved();
}

// Removal is final: insertAt refuses an object once removed_ is set. The parent's list is not
// touched here, so removeSelf detaches first.
void DisplayObject::markRemoved() {
    removed_ = true;
    parent_.reset();
    parentPointer_ = nullptr;
    listeners_.clear();
}

void DisplayObject::toFront() {
    if (GroupRef p = parent()) p->insert(shared_from_this());
}

void DisplayObject::toBack() {
    if (GroupRef p = parent()) p->insertAt(0, shared_from_this());
}

Bounds DisplayObject::localBounds() const {
    const double w = width(), h = height();
    // An anchor of 0.5 on a width of 100 gives -50 to 50, placing the anchor point at the local
    // origin.
    return {-anchorX * w, -anchorY * h, (1 - anchorX) * w, (1 - anchorY) * h};
}

Affine DisplayObject::localTransform() const {
    // The rightmost factor acts first: scale, then rotation, then the move to x, y.
    Affine m = Affine::translate(x, y) * Affine::rotateDegrees(rotation) * Affine::scale(xScale, yScale);
    if (kind_ == Kind::Group) {
        const Vec2 off = static_cast<const Group*>(this)->anchorOffset();
        if (off.x != 0 || off.y != 0) m = m * Affine::translate(off.x, off.y);
    }
    return m;
}

Affine DisplayObject::worldTransform() const {
    Affine m = localTransform();
    for (GroupRef p = parent(); p; p = p->parent())
        m = p->localTransform() * m;
    return m;
}

Bounds DisplayObject::contentBounds() const {
    return worldTransform().mapBounds(localBounds());
}

bool DisplayObject::isEffectivelyVisible() const {
    // Alpha is checked on this object alone; of the ancestors only isVisible counts.
    if (!isVisible || alpha <= 0) return false;
    for (GroupRef p = parent(); p; p = p->parent())
        if (!p->isVisible) return false;
    return true;
}

bool DisplayObject::hitTest(double cx, double cy) const {
    if (removed_) return false;
    // isHitTestable lets a hidden or transparent object be hit, but the loop below still refuses
    // it under a hidden ancestor.
    if (!isHitTestable && !isEffectivelyVisible()) return false;
    for (GroupRef p = parent(); p; p = p->parent())
        if (!p->isVisible) return false;
    const Affine m = worldTransform();
    // A scale of zero leaves no inverse to bring the point into local coordinates.
    if (std::abs(m.determinant()) < 1e-12) return false;
    const Vec2 local = m.inverse().apply({cx, cy});
    return localBounds().contains(local.x, local.y);
}

bool DisplayObject::dispatchEvent(const Event& e) const {
    if (removed_) return false;
    return listeners_.dispatch(e, true);
}

// --- Group -----------------------------------------------------------------------------

void Group::insert(const ObjectRef& child) {
    insertAt(children_.size(), child);
}

void Group::insertAt(size_t index, const ObjectRef& child) {
    if (!child || child->removed_ || removed_ || child.get() == this) return;
    // Refuse cycles: a group cannot go inside its own descendant.
    if (child->kind_ == Kind::Group && isDescendantOf(*child)) return;
    // The reference passed in may be the very element that detach erases from the old parent's
    // list, so a copy keeps the object alive.
    const ObjectRef keep = child;
    if (GroupRef old = child->parent()) old->detach(*child);
    // Clamped after detaching, because a move within the same group shortens the list: toFront
    // among three children asks for index 3 when only 2 remain.
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), keep);
    keep->parent_ = std::static_pointer_cast<Group>(shared_from_this());
    keep->parentPointer_ = this;
}

int Group::indexOf(const DisplayObject& c) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == &c) return static_cast<int>(i);
    return -1;
}

void Group::removeChild(const ObjectRef& c) {
    if (c && c->parent().get() == this) c->removeSelf();
}

void Group::detach(const DisplayObject& c) {
    const int i = indexOf(c);
    if (i >= 0) {
        // The links are cleared before the erase, which may release the last reference to the
        // child.
        children_[static_cast<size_t>(i)]->parent_.reset();
        children_[static_cast<size_t>(i)]->parentPointer_ = nullptr;
        children_.erase(children_.begin() + i);
    }
}

void Group::markRemoved() {
    std::vector<ObjectRef> kids;
    // Empties the list before the children are marked. Nested groups repeat this, so the whole
    // subtree ends up removed.
    kids.swap(children_);
    for (auto& k : kids)
        k->markRemoved();
    DisplayObject::markRemoved();
}

Bounds Group::contentLocalBounds() const {
    Bounds b = Bounds::empty();
    for (const auto& c : children_)
        b = b.unite(c->localTransform().mapBounds(c->localBounds()));
    return b;
}

Vec2 Group::anchorOffset() const {
    if (!anchorChildren) return {};
    const Bounds b = contentLocalBounds();
    if (b.isEmpty()) return {};
    // Content from 10 to 110 with anchorX 0.5 gives -(10 + 50) = -60, which shifts it to -50 to
    // 50.
    return {-(b.xMin + anchorX * b.width()), -(b.yMin + anchorY * b.height())};
}

Bounds Group::localBounds() const {
    return contentLocalBounds();
}

Bounds Group::contentBounds() const {
    Bounds b = Bounds::empty();
    for (const auto& c : children_)
        b = b.unite(c->contentBounds());
    if (b.isEmpty()) {
        // A group without content bounds reports a single point, its own origin in world
        // coordinates.
        const Vec2 p = worldTransform().apply({0, 0});
        return {p.x, p.y, p.x, p.y};
    }
    return b;
}

bool Group::hitTest(double cx, double cy) const {
    if (removed_ || !isVisible) return false;
    for (const auto& c : children_)
        if (c->hitTest(cx, cy)) return true;
    return false;
}

// --- Text ------------------------------------------------------------------------------

double Text::width() const {
    return measureText(*this).width;
}
double Text::height() const {
    return measureText(*this).height;
}

Bounds Text::localBounds() const {
    // Measures once for both sides, where the base version would measure separately for width and
    // height.
    const TextMetrics m = measureText(*this);
    return {-anchorX * m.width, -anchorY * m.height, (1 - anchorX) * m.width, (1 - anchorY) * m.height};
}

} // namespace engine

#pragma once
// The display list: a tree of groups, images, rectangles and texts in design units.
//
// Ownership: a group owns its children (shared pointers). Everything else that keeps an
// object (tweens, listener records, game state) holds a shared or weak pointer too, so a
// pointer never dangles. removeSelf() takes an object and its subtree out of the tree and
// marks them removed: a removed object is inert, it draws nothing, takes no touches, drops
// its listeners, and tweens that still name it leave it alone.

#include "engine/EventBus.hpp"
#include "engine/Geometry.hpp"
#include "engine/Value.hpp"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Group;
using GroupRef = std::shared_ptr<Group>;

enum class Kind { Group, Image, Rect, Text };

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
public:
    explicit DisplayObject(Kind kind) : kind_(kind) {}
    virtual ~DisplayObject() = default;
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    Kind kind() const { return kind_; }
    const char* kindName() const;

    // Identification and data-driven fields (layout specs, game values such as "score").
    std::string name;
    std::string type;
    Fields props;

    // Transform: the anchor point sits at (x, y) in the parent; rotation is in degrees,
    // clockwise; scale multiplies the size.
    double x = 0, y = 0;
    double xScale = 1, yScale = 1;
    double rotation = 0;
    double alpha = 1;
    bool isVisible = true;
    // Takes touches even when invisible or fully transparent.
    bool isHitTestable = false;
    // Anchor as a fraction of the object's own size (for groups with anchorChildren, of
    // the bounds of their content).
    double anchorX = 0.5, anchorY = 0.5;
    Color fill;

    // Own size in local units before scale (a group: the size of its content bounds).
    virtual double width() const { return width_; }
    virtual double height() const { return height_; }
    void setSize(double w, double h) {
        width_ = w;
        height_ = h;
    }
    void setFillColor(double r, double g, double b, double a = 1) { fill = {r, g, b, a}; }
    void setPosition(double px, double py) {
        x = px;
        y = py;
    }
    void setScale(double sx, double sy) {
        xScale = sx;
        yScale = sy;
    }
    void setAnchor(double ax, double ay) {
        anchorX = ax;
        anchorY = ay;
    }

    // Tree.
    GroupRef parent() const { return parent_.lock(); }
    // The parent without taking a reference to it (nullptr: none): for comparing parents in
    // loops over many objects. Only valid while the parent lives; the tree is one thread's.
    const Group* parentPointer() const { return parent_.expired() ? nullptr : parentPointer_; }
    bool isRemoved() const { return removed_; }
    // Whether the object hangs under the given root (the stage, usually).
    bool isDescendantOf(const DisplayObject& root) const;
    void removeSelf();
    void toFront();
    void toBack();

    // Geometry. localBounds: the object's own rectangle in its own coordinates (the anchor
    // point is the origin). localTransform maps own coordinates to the parent's.
    virtual Bounds localBounds() const;
    Affine localTransform() const;
    // Own coordinates to the coordinates of the tree's root (the stage: design units).
    Affine worldTransform() const;
    // Axis-aligned bounds on screen through the whole transform chain, rotation included.
    virtual Bounds contentBounds() const;
    Vec2 localToContent(double lx, double ly) const { return worldTransform().apply({lx, ly}); }
    Vec2 contentToLocal(double cx, double cy) const { return worldTransform().inverse().apply({cx, cy}); }

    // Whether the object can take a touch at the content point: it is in the tree under
    // shown groups (or hit-testable) and the point lies on it.
    virtual bool hitTest(double cx, double cy) const;
    bool isEffectivelyVisible() const;

    // The object's own listeners ("touch", "tap", or any name the game uses).
    void addEventListener(const std::string& name, const Handler& h) {
        if (!removed_) listeners_.add(name, h);
    }
    bool removeEventListener(const std::string& name, const Handler& h) { return listeners_.remove(name, h); }
    // Takes away every listener of every name (a scene that gives a built object its own
    // handling strips the ones it came with).
    void removeAllEventListeners() { listeners_.clear(); }
    bool hasEventListener(const std::string& name) const { return listeners_.has(name); }
    size_t listenerCount(const std::string& name, const Handler& h) const {
        return listeners_.count(name, h);
    }
    // Delivers to this object's listeners, stopping at the first that consumes.
    bool dispatchEvent(const Event& e) const;

protected:
    friend class Group;
    virtual void markRemoved();
    Kind kind_;
    double width_ = 0, height_ = 0;
    std::weak_ptr<Group> parent_;
    const Group* parentPointer_ = nullptr; // what parent_ points at
    bool removed_ = false;
    ListenerTable listeners_;
};

class Group : public DisplayObject {
public:
    Group() : DisplayObject(Kind::Group) { type = "displayGroup"; }

    // Inserting takes the child out of its previous parent first; it lands on top.
    void insert(const ObjectRef& child);
    void insertAt(size_t index, const ObjectRef& child);
    size_t numChildren() const { return children_.size(); }
    const ObjectRef& child(size_t i) const { return children_.at(i); }
    const std::vector<ObjectRef>& children() const { return children_; }
    // Index of a direct child, or -1.
    int indexOf(const DisplayObject& child) const;
    void removeChild(const ObjectRef& child);

    // When set, the group's anchor applies to the bounds of its content, so that with the
    // default anchor the group's position is the centre of what it holds.
    bool anchorChildren = false;

    double width() const override { return contentLocalBounds().width(); }
    double height() const override { return contentLocalBounds().height(); }
    // Bounds of the children in the group's own coordinates (before the anchor shift).
    Bounds contentLocalBounds() const;
    // The shift applied before the group's own transform (non-zero with anchorChildren).
    Vec2 anchorOffset() const;
    Bounds localBounds() const override;
    Bounds contentBounds() const override;
    bool hitTest(double cx, double cy) const override;

private:
    friend class DisplayObject;
    void detach(const DisplayObject& child);
    void markRemoved() override;
    std::vector<ObjectRef> children_;
};

class Image : public DisplayObject {
public:
    Image(std::string file, double w, double h, bool missing)
        : DisplayObject(Kind::Image), filename(std::move(file)), missing(missing) {
        width_ = w;
        height_ = h;
    }
    std::string filename;
    // The file was not found; renderers draw a visible placeholder.
    bool missing = false;
};

class RectShape : public DisplayObject {
public:
    RectShape(double w, double h) : DisplayObject(Kind::Rect) {
        width_ = w;
        height_ = h;
    }
};

class Text : public DisplayObject {
public:
    Text() : DisplayObject(Kind::Text) {}
    std::string text;
    std::string font; // empty: the default font
    double fontSize = 24;
    // A wrapping box when boxWidth > 0 (boxHeight 0: as tall as the wrapped text).
    double boxWidth = 0, boxHeight = 0;
    double width() const override;
    double height() const override;
    Bounds localBounds() const override;
};

using ImageRef = std::shared_ptr<Image>;
using RectRef = std::shared_ptr<RectShape>;
using TextRef = std::shared_ptr<Text>;

// Measures texts; the default estimates from the font size, renderers install the real one.
struct TextMetrics {
    double width = 0, height = 0;
};
using TextMeasurer = TextMetrics (*)(const Text& text);
void setTextMeasurer(TextMeasurer m);
TextMetrics measureText(const Text& text);
// The estimate used while no measurer is installed: glyphs a little over half the font size wide.
TextMetrics estimateText(const Text& text);

} // namespace engine

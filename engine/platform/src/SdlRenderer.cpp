/*
 * Draws the stage's object tree, either through SDL or into a software pixel target, and skips a
 * render when nothing it depends on has changed. Both ways start with begin, which sets the size,
 * view and margins that the drawing methods read, and end with a sweep of the picture cache. On
 * pixels the tree is walked once only to measure, and the recorded items are then drawn for the
 * changed regions. Positions pass from object to content to screen: the parent matrices first,
 * then view_.
 */
#include "engine/platform/SdlRenderer.hpp"

#include "engine/platform/DrawMath.hpp"
#include "engine/platform/SdlDrawing.hpp"

#include <algorithm>
#include <cmath>

namespace engine::platform {

using namespace drawMath;

SdlRenderer::SdlRenderer(SDL_Renderer* target, SDL_Surface* pixels, std::filesystem::path resourceDir,
                         std::shared_ptr<FontLibrary> fonts, double contentWidth, double contentHeight)
    : target_(target), contentWidth_(contentWidth), contentHeight_(contentHeight),
      cache_(std::move(resourceDir), std::move(fonts)) {
    // The software target comes first, because the cache is told from it whether to hold pixels or
    // textures.
    soft_.setTarget(soft::view(pixels));
    cache_.setTarget(target_, soft_.active());
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::retarget(SDL_Renderer* target, SDL_Surface* pixels) {
    target_ = target;
    soft_.setTarget(soft::view(pixels));
    cache_.setTarget(target_, soft_.active());
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);
    // Texts and copies were made for the old target's size, and invalidate keeps the next render
    // from being skipped over a target it has not drawn.
    cache_.dropSized();
    invalidate();
}

// Tests the box around the four transformed corners, so a turned shape near a corner may be kept
// although none of it shows. With an output 800 wide, a shape starting at x = 803 is kept and one
// at 805 is not.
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
    // Written as "not below" because comparisons with a NaN are false, so a NaN extent counts as
    // off target too.
    if (!(std::abs(x0) < far && std::abs(x1) < far && std::abs(y0) < far && std::abs(y1) < far)) return true;
    return x1 < -slack || y1 < -slack || x0 > outW_ + slack || y0 > outH_ + slack;
}

void SdlRenderer::setDesignRect(const DesignRect& r) {
    // A rectangle without a positive size falls back to the default, which begin reads as the
    // whole output.
    design_ = r.w > 0 && r.h > 0 ? r : DesignRect{};
    key_.invalidate();
    damage_.invalidate();
}

void SdlRenderer::render(const Group& stage) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(target_, &w, &h);
    // Whatever can change the picture without being part of the stage has to enter the key before
    // update; a value left out could change and the render still be skipped.
    key_.add(w);
    key_.add(h);
    for (double v : {design_.x, design_.y, design_.w, design_.h})
        key_.add(v);
    for (double v : {clearColor.r, clearColor.g, clearColor.b, clearColor.a})
        key_.add(v);
    if (physicsOverlay) {
        for (const BodyOutline& b : physicsOverlay->debugOutlines()) {
            // The three facts share one number without clashing: an active sensor whose type has
            // the value 1 gives 111.
            key_.add(static_cast<double>(b.type) + (b.isSensor ? 10 : 0) + (b.isActive ? 100 : 0));
            for (const Vec2& p : b.points) {
                key_.add(p.x);
                key_.add(p.y);
            }
            for (double v : {b.centre.x, b.centre.y, b.heading.x, b.heading.y})
                key_.add(v);
        }
    }
    // Nothing is presented either, so the last picture stays up, and the empty list says that no
    // region was drawn.
    if (!key_.update(stage)) {
        ++skipped_;
        drawnRects_.clear();
        return;
    }
    ++drawn_;
    if (drawsPixels()) {
        renderPixels(stage);
    } else {
        sdlDraw::clear(target_, SDL_Rect{0, 0, 0, 0}, clearColor, clearColor);
        drawTree(stage);
        drawnRects_.assign(1, SDL_Rect{0, 0, w, h});
    }
    SDL_RenderPresent(target_);
    if (afterPresent) afterPresent();
}

// Neither clears nor presents, which is left to the caller.
void SdlRenderer::draw(const Group& stage) {
    // Over pixels the last key does not describe: the next render must draw.
    invalidate();
    drawTree(stage);
}

void SdlRenderer::begin(const Group& stage) {
    // Comes before any picture is requested, so that the use stamps belong to this frame.
    cache_.nextFrame();
    int w = soft_.target().w, h = soft_.target().h;
    if (!drawsPixels()) SDL_GetRendererOutputSize(target_, &w, &h);
    outW_ = w;
    outH_ = h;
    const DesignRect d =
        design_.w > 0 ? design_ : DesignRect{0, 0, static_cast<double>(w), static_cast<double>(h)};
    view_ = designToScreen(d, contentWidth_, contentHeight_);
    designOnScreen_ = {d.x, d.y, d.x + d.w, d.y + d.h};
    // True when the output reaches past the design by more than half a pixel on some side. Only
    // then does carryOn do any work.
    margins_ = d.x > 0.5 || d.y > 0.5 || d.x + d.w < w - 0.5 || d.y + d.h < h - 0.5;
    soft_.whole();
    cache_.decodeAhead(stage);
}

void SdlRenderer::sweep() {
    cache_.sweep(textKeepFrames, imageBudget, imageKeepFrames);
}

void SdlRenderer::drawTree(const Group& stage) {
    begin(stage);
    drawObject(stage, Affine{}, 1.0);
    if (physicsOverlay) sdlDraw::outlines(target_, physicsOverlay->debugOutlines(), view_.matrix);
    // After the drawing, when the pictures in use carry this frame's stamp and are kept.
    sweep();
}

void SdlRenderer::renderPixels(const Group& stage) {
    begin(stage);
    // What this render draws, object by object, without drawing it.
    damage_.begin();
    // While this is set, quad records its rectangle instead of drawing it, so measuring makes the
    // same decisions as drawing.
    measuring_ = true;
    drawObject(stage, Affine{}, 1.0);
    measuring_ = false;

    // Packed as ARGB: opaque red becomes 0xffff0000.
    const Uint32 clear = static_cast<Uint32>(channel(clearColor.a)) << 24 |
                         static_cast<Uint32>(channel(clearColor.r)) << 16 |
                         static_cast<Uint32>(channel(clearColor.g)) << 8 | channel(clearColor.b);
    const SDL_Rect whole{0, 0, outW_, outH_};
    // The overlay's outlines are not among the recorded items, so changes in them would go
    // unnoticed; with an overlay everything is redrawn.
    const bool partial = redrawChangesOnly && !physicsOverlay && damage_.comparable(outW_, outH_, clear);
    const bool parts = partial && damage_.changedRects(outW_, outH_, drawnRects_);
    if (!parts) drawnRects_.assign(1, whole);
    const std::vector<DrawItem>& items = damage_.items();
    const SoftwareDrawing::DrawOne drawOne = [this](const DrawItem& it) { drawItem(it); };
    // The objects under the first one that changed stood still: drawn once into the underlay,
    // they come back from it by a copy (the map under its spinning wheel). Made when the same
    // objects have stood still under changes on two renders in a row.
    size_t base = 0;
    if (parts) {
        // With 12 items of which item 10 is the first to change, still is 10. If the last render
        // also found 10, the underlay is made from items 0 to 9, and the regions are drawn from
        // item 10 on.
        const size_t still = damage_.unchangedPrefix();
        if (still > 0 && soft_.underlayReady() && damage_.underlayHolds(still)) {
            base = still;
        } else if (still > 0 && still == damage_.lastStill() &&
                   soft_.makeUnderlay(still, clear, items, drawOne)) {
            damage_.underlayMade(still);
            base = still;
        }
        // Stored only after the comparison with the previous count.
        damage_.setStill(still);
    } else {
        // A full redraw breaks the row, so two more partial renders are needed before a new
        // underlay is made.
        damage_.setStill(0);
    }
    for (const SDL_Rect& r : drawnRects_)
        soft_.drawRegion(r, clear, items, base, drawOne);
    soft_.whole();
    if (physicsOverlay) sdlDraw::outlines(target_, physicsOverlay->debugOutlines(), view_.matrix);
    sweep();
    // Must stay last: items refers to the list inside damage_, which the drawing above still
    // reads.
    damage_.commit(outW_, outH_, clear);
}

// Draws one recorded object with the matrix and alpha found while measuring, so the tree is not
// walked again. Groups are never recorded; their children are.
void SdlRenderer::drawItem(const DrawItem& it) {
    const DisplayObject& o = *it.object;
    switch (o.kind()) {
    case Kind::Group:
        break;
    case Kind::Image:
        drawImage(static_cast<const Image&>(o), it.m, it.alpha);
        break;
    case Kind::Rect:
        quad(nullptr, it.m, o.localBounds(), o.fill, it.alpha);
        carryOn(nullptr, it.m, o.localBounds(), o.fill, it.alpha);
        break;
    case Kind::Text:
        drawText(static_cast<const Text&>(o), it.m, it.alpha);
        break;
    }
}

// Alpha multiplies down the tree: a child at 0.5 in a group at 0.5 is drawn at 0.25, and a group
// at 0 hides its whole subtree. decodeAhead applies the same tests and must be kept in step.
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
        // The entry is set only while this object is measured, so all its quads, mirrored ones
        // included, count towards it.
        if (measuring_) measured_ = &damage_.add(o, m, alpha);
        if (o.kind() == Kind::Image)
            drawImage(static_cast<const Image&>(o), m, alpha);
        else if (o.kind() == Kind::Rect) {
            quad(nullptr, m, o.localBounds(), o.fill, alpha);
            carryOn(nullptr, m, o.localBounds(), o.fill, alpha);
        } else
            drawText(static_cast<const Text&>(o), m, alpha);
        if (measured_) damage_.finish(*measured_, o.kind() != Kind::Text);
        measured_ = nullptr;
        break;
    }
}

void SdlRenderer::quad(Picture* pic, const Affine& m, const Bounds& r, const Color& c, double alpha) {
    if (r.isEmpty()) return;
    const Affine s = view_.matrix * m;
    const SDL_Color col{channel(c.r), channel(c.g), channel(c.b), channel(c.a * alpha)};
    // Rejected before measuring as well, so a quad that would draw nothing adds nothing to the
    // changed area.
    if (col.a == 0 || offTarget(s, r)) return;
    if (measuring_) {
        if (measured_) damage_.measure(*measured_, pic, s, r, col, outW_, outH_);
        return;
    }
    if (drawsPixels())
        soft_.quad(cache_, pic, s, r, col);
    else
        sdlDraw::quad(target_, pic, s, r, col);
}

// Fills the margins beside the design by mirroring a backdrop outwards across its own edges. It
// calls quad and not itself, so a mirrored copy is not mirrored again.
void SdlRenderer::carryOn(Picture* pic, const Affine& m, const Bounds& r, const Color& c, double alpha) {
    if (!margins_ || r.isEmpty()) return;
    const Affine s = view_.matrix * m;
    // The left, right, up and down tests below hold only for a rectangle that is neither turned
    // nor flipped.
    if (!(upright(s) && s.a > 0 && s.d > 0)) return;
    // A backdrop is at least the design's size and reaches one of its edges.
    const Bounds b = s.mapBounds(r), &d = designOnScreen_;
    constexpr double kSlack = 1; // pixels
    if (b.width() < d.width() - kSlack || b.height() < d.height() - kSlack) return;
    // A side counts if the backdrop reaches the design's edge but not the output's. With a design
    // from 100 to 900 in an output 1000 wide, a backdrop from 100 to 900 is carried on both ways,
    // and one from 0 to 1000 is not.
    const bool left = b.xMin <= d.xMin + kSlack && b.xMin > 0,
               right = b.xMax >= d.xMax - kSlack && b.xMax < outW_;
    const bool up = b.yMin <= d.yMin + kSlack && b.yMin > 0,
               down = b.yMax >= d.yMax - kSlack && b.yMax < outH_;
    if (!(left || right || up || down)) return;
    // Mirrored about an edge of its own rectangle: x' = 2 * edge - x.
    const Affine flipLeft{-1, 0, 0, 1, 2 * r.xMin, 0}, flipRight{-1, 0, 0, 1, 2 * r.xMax, 0};
    // With the edge at 10, a point at 30 goes to 2 * 10 - 30 = -10, as far beyond the edge as it
    // was inside.
    const Affine flipUp{1, 0, 0, -1, 0, 2 * r.yMin}, flipDown{1, 0, 0, -1, 0, 2 * r.yMax};
    const Affine none{};
    // A picture carried on is dimmed, so that the design stands out as the place of play and
    // nothing beside it (a mirrored button or label) looks like one; a veil stays as it is.
    const Color dim = pic ? Color{c.r * kCarriedShade, c.g * kCarriedShade, c.b * kCarriedShade, c.a} : c;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            // Covers up to eight neighbours. A corner such as up-left is drawn only if both its
            // sides are open, and is flipped both ways.
            if ((dx == 0 && dy == 0) || (dx < 0 && !left) || (dx > 0 && !right) || (dy < 0 && !up) ||
                (dy > 0 && !down))
                continue;
            const Affine& fx = dx < 0 ? flipLeft : dx > 0 ? flipRight : none;
            const Affine& fy = dy < 0 ? flipUp : dy > 0 ? flipDown : none;
            // The flips stand to the right of m, so they act first, in the object's own
            // coordinates where the edges were taken.
            quad(pic, m * fx * fy, r, dim, alpha);
        }
}

void SdlRenderer::drawImage(const Image& img, const Affine& m, double alpha) {
    // A null picture means that loading failed. The placeholder fills the image's bounds but is
    // not carried into the margins.
    if (Picture* pic = cache_.image(img)) {
        quad(pic, m, img.localBounds(), img.fill, alpha);
        carryOn(pic, m, img.localBounds(), img.fill, alpha);
    } else if (Picture* ph = cache_.placeholder()) {
        // Placeholders are never tinted: they must look wrong.
        quad(ph, m, img.localBounds(), Color{}, alpha);
    }
}

void SdlRenderer::drawText(const Text& t, const Affine& m, double alpha) {
    if (t.text.empty()) return;
    // Sizes from data are bounded before they become whole pixels.
    auto pixels = [](double v, double most) { return std::isfinite(v) ? std::clamp(v, 0.0, most) : 0.0; };
    const double scale = view_.textScale;
    // Text is rendered at its size on screen: font size 16 at scale 1.5 gives 24 pixels. A size
    // that is not finite becomes 0 and is not drawn.
    const int px = static_cast<int>(std::lround(pixels(t.fontSize * scale, 1024)));
    if (px <= 0) return;
    // Zero means no wrapping, both to the cache and to the choice of bounds below.
    const int wrap = t.boxWidth > 0 ? static_cast<int>(std::lround(pixels(t.boxWidth * scale, 16384))) : 0;
    Picture* pic = cache_.text(t.font, px, t.text, wrap);
    if (!pic) return;
    const Bounds b = t.localBounds();
    // The picture is measured in screen pixels and the bounds in content units, hence the
    // division: 300 pixels at scale 1.5 span 200 units. Using the box's own bounds would stretch
    // the lines to fill it.
    if (wrap > 0) {
        // A wrapping box: the lines sit at its top left at their own size.
        const Bounds r{b.xMin, b.yMin, b.xMin + pic->w / scale, b.yMin + pic->h / scale};
        quad(pic, m, r, t.fill, alpha);
    } else {
        quad(pic, m, b, t.fill, alpha);
    }
}

} // namespace engine::platform

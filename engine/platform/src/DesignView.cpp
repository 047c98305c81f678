/*
 * Places a design of a given size inside an output area, then builds the transform and the clamped
 * scale that carry design coordinates onto the resulting rectangle.
 */
#include "engine/platform/DesignView.hpp"

#include <algorithm>
#include <cmath>

namespace engine::platform {

DesignRect fitDesign(double w, double h, double contentWidth, double contentHeight, Fit fit,
                     const Insets& insets) {
    if (fit == Fit::Stretch || !(contentWidth > 0 && contentHeight > 0)) return {0, 0, w, h};
    // Insets that leave nothing are not kept: the design then uses the whole output.
    double x0 = std::max(0.0, insets.left), y0 = std::max(0.0, insets.top);
    double x1 = w - std::max(0.0, insets.right), y1 = h - std::max(0.0, insets.bottom);
    if (x1 - x0 < 1 || y1 - y0 < 1) {
        x0 = y0 = 0;
        x1 = w;
        y1 = h;
    }
    // The smaller ratio lets both sides fit: 400x300 content in 1000x600 without insets gets
    // min(2.5, 2) = 2, so 800x600 placed at x = 100, y = 0. Only the position is rounded to whole
    // pixels, not the size.
    const double scale = std::min((x1 - x0) / contentWidth, (y1 - y0) / contentHeight);
    const double dw = contentWidth * scale, dh = contentHeight * scale;
    return {std::floor(x0 + (x1 - x0 - dw) / 2 + 0.5), std::floor(y0 + (y1 - y0 - dh) / 2 + 0.5), dw, dh};
}

DesignToScreen designToScreen(const DesignRect& r, double contentWidth, double contentHeight) {
    const double sx = r.w / contentWidth, sy = r.h / contentHeight;
    return {Affine::translate(r.x, r.y) * Affine::scale(sx, sy), std::clamp(std::max(sx, sy), 0.25, 8.0)};
}

} // namespace engine::platform

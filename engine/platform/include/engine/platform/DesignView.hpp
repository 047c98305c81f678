#pragma once
// The one place where design units become output pixels: every drawing of the display tree,
// through SDL or in software, goes through the matrix worked out here, and touches come back
// through the same rectangle.
//
// The design space keeps its proportions on every output: one scale for both axes, as large
// as the part of the output free of insets (a phone's notch and rounded corners) allows,
// centred in that part. Whatever of the output it leaves free shows the scene's backdrop
// carried on past the design's edges (see SdlRenderer). Stretched, the design space fills
// the whole output instead, each axis by its own factor.

#include "engine/Geometry.hpp"

namespace engine::platform {

// Where the design space lies on an output, in the output's pixels.
struct DesignRect {
    double x = 0, y = 0, w = 0, h = 0;
    bool operator==(const DesignRect&) const = default;
};

// Parts of an output that must hold nothing to touch (in the output's pixels).
struct Insets {
    double left = 0, top = 0, right = 0, bottom = 0;
};

enum class Fit { Uniform, Stretch };

// The design space (contentWidth x contentHeight units) on an output of w x h pixels. Uniform:
// the largest rectangle of the design's proportions inside the output less its insets, centred
// there, its corner on a whole pixel. Stretch: the whole output, insets or not.
DesignRect fitDesign(double w, double h, double contentWidth, double contentHeight, Fit fit,
                     const Insets& insets = {});

struct DesignToScreen {
    // Design units to the output's pixels.
    Affine matrix;
    // The scale texts are rasterised at, so that they stay sharp when scaled up.
    double textScale = 1;
};

DesignToScreen designToScreen(const DesignRect& r, double contentWidth, double contentHeight);
// The design space stretched over an output of w x h pixels.
inline DesignToScreen designToScreen(int w, int h, double contentWidth, double contentHeight) {
    return designToScreen(DesignRect{0, 0, static_cast<double>(w), static_cast<double>(h)}, contentWidth,
                          contentHeight);
}

} // namespace engine::platform

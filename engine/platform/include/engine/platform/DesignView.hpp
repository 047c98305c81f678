#pragma once
// The one place where design units become output pixels: every drawing of the display tree,
// through SDL or in software, goes through the matrix worked out here.

#include "engine/Geometry.hpp"

namespace engine::platform {

struct DesignToScreen {
    // Design units to the output's pixels.
    Affine matrix;
    // The scale texts are rasterised at, so that they stay sharp when scaled up.
    double textScale = 1;
};

// An output of w x h pixels showing the design space (contentWidth x contentHeight units):
// stretched to fill it, each axis by its own factor (no letterbox).
DesignToScreen designToScreen(int w, int h, double contentWidth, double contentHeight);

} // namespace engine::platform

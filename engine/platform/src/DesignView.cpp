#include "engine/platform/DesignView.hpp"

#include <algorithm>

namespace engine::platform {

DesignToScreen designToScreen(int w, int h, double contentWidth, double contentHeight) {
    const double sx = w / contentWidth, sy = h / contentHeight;
    return {Affine::scale(sx, sy), std::clamp(std::max(sx, sy), 0.25, 8.0)};
}

} // namespace engine::platform

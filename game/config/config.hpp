#pragma once
// Content settings, fixed for the whole run: the design space is stretched to fill the
// screen on each axis (no letterbox), at 30 frames per second.

namespace game::config {
inline constexpr const char* kTitle = "Prize Egg Arcade";
inline constexpr double kContentWidth = 768;
inline constexpr double kContentHeight = 1136;
inline constexpr int kFps = 30;
} // namespace game::config

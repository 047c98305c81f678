#pragma once
// Content settings, fixed for the whole run: the design space fills the screen (on a desktop
// window in its own proportions, with bars of kBarColor beside it; see the window's --stretch),
// at 30 frames per second.

namespace game::config {
inline constexpr const char* kTitle = "Prize Egg Arcade";
inline constexpr double kContentWidth = 768;
inline constexpr double kContentHeight = 1136;
inline constexpr int kFps = 30;
// The bars beside a window's picture: the ink of the art's outlines (#2a1b3d).
inline constexpr double kBarColor[3] = {0x2a / 255.0, 0x1b / 255.0, 0x3d / 255.0};
} // namespace game::config

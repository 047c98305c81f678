// The game's icon, for the desktop's icon theme and the window.
#pragma once

#include <cairo.h>

#include <array>
#include <filesystem>
#include <string>

namespace artgen {

// The hicolor theme's sizes, in pixels.
inline constexpr std::array<int, 9> kIconSizes{16, 22, 24, 32, 48, 64, 128, 256, 512};
// The window's icon ("assets/images/icon.png" in the resources).
inline constexpr double kWindowIconSize = 128;

// Draws the icon into a size x size box at the origin.
void drawIcon(cairo_t* cr, double size);
// Writes DIR/hicolor/NxN/apps/NAME.png at every size and DIR/hicolor/scalable/apps/NAME.svg.
int writeIcons(const std::filesystem::path& dir, const std::string& name);

} // namespace artgen

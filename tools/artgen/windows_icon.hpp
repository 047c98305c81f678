// The Windows executable's icon: the game's picture at the sizes Explorer, the taskbar and the
// title bar ask for, in one .ico file.
#pragma once

#include <cairo.h>

#include <filesystem>

namespace artgen {

// The icon's picture in a size x size box: a foil egg on a rounded purple tile.
void drawWindowsIconPicture(cairo_t* cr, double size);

// Writes the .ico: one PNG-compressed 32-bit image per size (Windows reads PNG icon images
// since Vista). Returns false when the file cannot be written.
bool writeWindowsIcon(const std::filesystem::path& file);

} // namespace artgen

// The Windows executable's icon: the game's icon (icon_art.hpp) at the sizes Explorer, the
// taskbar and the title bar ask for, in one .ico file.
#pragma once

#include <filesystem>

namespace artgen {

// Writes the .ico: one PNG-compressed 32-bit image per size (Windows reads PNG icon images
// since Vista). Returns false when the file cannot be written.
bool writeWindowsIcon(const std::filesystem::path& file);

} // namespace artgen

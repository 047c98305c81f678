#pragma once
// Where the desktop window was: its size and position in points and whether it was full
// screen, kept in a small JSON file of its own so the next start opens it the same way.
//
//   { "x": 120, "y": 80, "width": 480, "height": 710, "fullscreen": false }
//
// The position and size are those of the window when it was last neither full screen nor
// minimised or maximised, so leaving full screen returns to them.

#include <SDL.h>

#include <filesystem>
#include <optional>
#include <vector>

namespace engine::platform {

struct WindowPlacement {
    int x = 0, y = 0;
    int width = 0, height = 0;
    bool fullscreen = false;
};

// The saved placement, or nothing: no file, or one that cannot be used (after one console
// line; the window then opens at its default place).
std::optional<WindowPlacement> loadWindowPlacement(const std::filesystem::path& file);
// Writes the file atomically (a temporary file renamed over it); false when it cannot.
bool saveWindowPlacement(const std::filesystem::path& file, const WindowPlacement& placement);
// The placement brought onto the screens as they are now: on the screen that holds the
// window's centre (or the first, centred there, when none does), no larger than that screen
// and no smaller than the minimum, wholly inside it.
WindowPlacement fitToScreens(WindowPlacement placement, const std::vector<SDL_Rect>& screens, int minWidth,
                             int minHeight);
// The usable bounds of every connected screen.
std::vector<SDL_Rect> screenBounds();

} // namespace engine::platform

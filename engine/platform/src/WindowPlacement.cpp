/*
 * Keeps a window's position and size across runs as a small JSON file, and adapts a stored
 * placement to the screens present now. Loading checks only types and limits, so its result may
 * still lie off every screen. fitToScreens corrects that against a list of rectangles such as
 * screenBounds returns, and hands the placement back unchanged when the list is empty.
 */
#include "engine/platform/WindowPlacement.hpp"

#include "engine/Console.hpp"
#include "engine/Files.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace engine::platform {

namespace {

constexpr std::size_t kMaxFileBytes = 64 * 1024;
// Bounds the numbers read from the file, so that sums such as x + width / 2 stay far inside the
// range of int.
constexpr int kMaxPoints = 65536;

void ignored(const std::filesystem::path& file, const std::string& why) {
    console::print("WINDOW SETTINGS IGNORED: " + file.string() + " (" + why + ")");
}

// A whole number within the limit, or nothing.
std::optional<int> whole(const nlohmann::json& j, const char* key, int lo, int hi) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return std::nullopt;
    const double v = it->get<double>();
    // 800.0 passes and 800.5 does not. The range is checked before the cast, because casting a
    // double that int cannot hold is undefined.
    if (!std::isfinite(v) || v != std::floor(v) || v < lo || v > hi) return std::nullopt;
    return static_cast<int>(v);
}

} // namespace

std::optional<WindowPlacement> loadWindowPlacement(const std::filesystem::path& file) {
    const files::ReadResult read = files::readRegularFile(file, kMaxFileBytes);
    // A missing file gives nothing without a message; other failures print their reason.
    if (read.status == files::ReadStatus::Missing) return std::nullopt;
    if (read.status != files::ReadStatus::Ok) {
        ignored(file, read.reason);
        return std::nullopt;
    }
    // The last argument turns exceptions off: malformed text yields a discarded value, which the
    // object check below rejects.
    const nlohmann::json j = nlohmann::json::parse(read.bytes, nullptr, false);
    if (!j.is_object()) {
        ignored(file, "not a JSON object");
        return std::nullopt;
    }
    const auto x = whole(j, "x", -kMaxPoints, kMaxPoints), y = whole(j, "y", -kMaxPoints, kMaxPoints);
    const auto w = whole(j, "width", 1, kMaxPoints), h = whole(j, "height", 1, kMaxPoints);
    // An absent fullscreen counts as false, but one of another type rejects the whole file.
    const auto fs = j.find("fullscreen");
    if (!x || !y || !w || !h || (fs != j.end() && !fs->is_boolean())) {
        ignored(file, "needs whole numbers x, y, width, height and a true or false fullscreen");
        return std::nullopt;
    }
    return WindowPlacement{*x, *y, *w, *h, fs != j.end() && fs->get<bool>()};
}

bool saveWindowPlacement(const std::filesystem::path& file, const WindowPlacement& p) {
    const nlohmann::json j = {
        {"x", p.x}, {"y", p.y}, {"width", p.width}, {"height", p.height}, {"fullscreen", p.fullscreen}};
    return files::replaceFile(file, j.dump(2) + "\n").ok;
}

WindowPlacement fitToScreens(WindowPlacement p, const std::vector<SDL_Rect>& screens, int minWidth,
                             int minHeight) {
    if (screens.empty()) return p;
    // The centre picks the screen: x 1800 with width 400 gives 2000, which belongs to a screen
    // starting at 1920.
    const int cx = p.x + p.width / 2, cy = p.y + p.height / 2;
    const SDL_Rect* screen = nullptr;
    for (const SDL_Rect& s : screens)
        if (cx >= s.x && cx < s.x + s.w && cy >= s.y && cy < s.y + s.h) {
            screen = &s;
            break;
        }
    const bool lost = screen == nullptr;
    if (lost) screen = &screens.front();
    const SDL_Rect& s = *screen;
    // The lower limit is capped by the screen, since std::clamp needs low <= high: a minimum of
    // 1024 on an 800 wide screen becomes 800.
    p.width = std::clamp(p.width, std::min(minWidth, s.w), std::max(1, s.w));
    p.height = std::clamp(p.height, std::min(minHeight, s.h), std::max(1, s.h));
    if (lost) {
        p.x = s.x + (s.w - p.width) / 2;
        p.y = s.y + (s.h - p.height) / 2;
    } else {
        // Needs the width already reduced, or the upper limit could fall below s.x. On a screen
        // from 0 to 1920, x 1500 with width 800 becomes 1120.
        p.x = std::clamp(p.x, s.x, s.x + s.w - p.width);
        p.y = std::clamp(p.y, s.y, s.y + s.h - p.height);
    }
    return p;
}

std::vector<SDL_Rect> screenBounds() {
    std::vector<SDL_Rect> out;
    const int n = SDL_GetNumVideoDisplays();
    for (int i = 0; i < n; ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 || SDL_GetDisplayBounds(i, &r) == 0)
            if (r.w > 0 && r.h > 0) out.push_back(r);
    }
    return out;
}

} // namespace engine::platform

#pragma once
// Fonts for texts: names resolved in the resource directory, opened once per pixel size.
//
// A font name that is not in the resources falls back to the default font (kBundledDefaultFont
// in the resources, else the first of defaultFontCandidates() that exists) and writes one
// console line per name. With no font at all, texts measure by the engine's estimate and draw
// nothing.
//
// The library also measures texts for the display list: install() makes it the engine's
// text measurer, so layout uses the same metrics as drawing.

#include "engine/DisplayObject.hpp"
#include "engine/platform/SdlHandles.hpp"

#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace engine::platform {

class FontLibrary {
public:
    explicit FontLibrary(std::filesystem::path resourceDir,
                         std::vector<std::filesystem::path> defaultCandidates = defaultFontCandidates());
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // System fonts tried in order for the default font.
    static std::vector<std::filesystem::path> defaultFontCandidates();
    // A default font shipped in the resources (where the system has none, as on Windows) is
    // taken before the system's.
    static constexpr const char* kBundledDefaultFont = "DejaVuSans.ttf";

    // The file a font name draws with ("" = the default font); nothing when no font exists.
    std::optional<std::filesystem::path> resolve(const std::string& name);
    // The font at a pixel size (owned by the library), or nullptr when no font exists.
    TTF_Font* font(const std::string& name, int pixelSize);

    // Size of a text in design units (the font size is the pixel size at scale 1).
    TextMetrics measure(const Text& text);

    // Makes this library the display list's text measurer until it is destroyed.
    void install();

private:
    std::filesystem::path resourceDir_;
    std::vector<std::filesystem::path> defaultCandidates_;
    std::optional<std::optional<std::filesystem::path>> default_;
    std::map<std::string, std::optional<std::filesystem::path>> resolved_;
    // Each font file's bytes, read once (nullptr: could not be read); declared before the
    // fonts opened from them, so that they outlive them.
    std::map<std::string, std::unique_ptr<std::string>> fontBytes_;
    std::map<std::pair<std::string, int>, Font> fonts_; // nullptr: could not be opened
    using MetricsKey = std::tuple<std::string, double, std::string, double, double>;
    std::map<MetricsKey, TextMetrics> metrics_;
    bool ttfReady_ = false;
};

} // namespace engine::platform

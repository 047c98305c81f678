#pragma once
// Builds display objects. Image sizes come from the PNG files in the resource directory,
// so layouts work the same with or without a renderer.

#include "engine/DisplayObject.hpp"

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace engine {

struct ImageSize {
    int width = 0, height = 0;
};

// Reads the pixel size from a PNG or WebP file's header (the browser build's pictures are WebP
// under their PNG names); nothing for a missing file or another format.
std::optional<ImageSize> readImageSize(const std::filesystem::path& file);

// The largest side of an image that is loaded: beyond it a picture would take gigabytes (a
// header may claim anything), so it is drawn as the placeholder instead.
inline constexpr int kMaxImageSide = 8192;
// An image file beyond this is not one of the game's pictures.
inline constexpr std::size_t kMaxImageFileBytes = 64u << 20;

class Display {
public:
    explicit Display(std::filesystem::path resourceDir) : resourceDir_(std::move(resourceDir)) {}

    const std::filesystem::path& resourceDir() const { return resourceDir_; }
    std::filesystem::path resolve(const std::string& file) const { return resourceDir_ / file; }

    // Size of an image in the resource directory (cached). A missing image writes one
    // console line per file name.
    std::optional<ImageSize> imageSize(const std::string& file);

    // Every builder inserts the new object into the parent when one is given.
    GroupRef newGroup(const GroupRef& parent = nullptr);
    // At the image's natural size; a missing image becomes a 64 x 64 placeholder.
    ImageRef newImage(const GroupRef& parent, const std::string& file);
    // At the given size.
    ImageRef newImageRect(const GroupRef& parent, const std::string& file, double w, double h);
    // Centred on (x, y).
    RectRef newRect(const GroupRef& parent, double x, double y, double w, double h);
    // One line, or a wrapping box when boxWidth > 0; centred on (x, y).
    TextRef newText(const GroupRef& parent, const std::string& text, double x, double y,
                    const std::string& font, double size, double boxWidth = 0, double boxHeight = 0);

    static constexpr double kPlaceholderSize = 64;

private:
    std::filesystem::path resourceDir_;
    std::map<std::string, std::optional<ImageSize>> sizes_;
};

} // namespace engine

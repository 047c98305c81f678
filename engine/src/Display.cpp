/*
 * Creates the objects of a scene and inserts each into its parent when one is given; without a
 * parent, the returned reference is what keeps the object alive. Images first pass through
 * imageSize, which reads the PNG header once per name and remembers the answer, so a bad file
 * leads to a placeholder instead of an error.
 */
#include "engine/Display.hpp"

#include "engine/Console.hpp"
#include "engine/Files.hpp"

#include <array>

namespace engine {

std::optional<ImageSize> readPngSize(const std::filesystem::path& file) {
    // Only the header is read, and only from a regular file: a FIFO in an image's place would
    // block the game.
    const files::ReadResult head = files::readRegularFileHead(file, 24, kMaxImageFileBytes);
    std::array<unsigned char, 24> h{};
    if (head.status != files::ReadStatus::Ok || head.bytes.size() < h.size()) return std::nullopt;
    std::copy(head.bytes.begin(), head.bytes.end(), h.begin());
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (int i = 0; i < 8; ++i)
        if (h[static_cast<size_t>(i)] != sig[i]) return std::nullopt;
    // The first chunk's type sits at bytes 12 to 15, after the signature and a four-byte length.
    // Its data follows, with width at 16 and height at 20.
    if (h[12] != 'I' || h[13] != 'H' || h[14] != 'D' || h[15] != 'R') return std::nullopt;
    // PNG stores the high byte first: 00 00 02 80 gives 2 * 256 + 128 = 640.
    auto be32 = [&](size_t o) {
        return static_cast<int>((static_cast<unsigned>(h[o]) << 24) |
                                (static_cast<unsigned>(h[o + 1]) << 16) |
                                (static_cast<unsigned>(h[o + 2]) << 8) | static_cast<unsigned>(h[o + 3]));
    };
    ImageSize s{be32(16), be32(20)};
    // Also catches values with the top bit set, which turn negative in the cast to int.
    if (s.width <= 0 || s.height <= 0) return std::nullopt;
    return s;
}

std::optional<ImageSize> Display::imageSize(const std::string& file) {
    auto it = sizes_.find(file);
    if (it != sizes_.end()) return it->second;
    std::optional<ImageSize> s = readPngSize(resolve(file));
    if (!s) {
        console::print("IMAGE NOT FOUND: " + file + " (drawn as a placeholder)");
    } else if (s->width > kMaxImageSide || s->height > kMaxImageSide) {
        console::print("IMAGE TOO LARGE: " + file + " (" + std::to_string(s->width) + " x " +
                       std::to_string(s->height) + ", more than " + std::to_string(kMaxImageSide) +
                       " on a side; drawn as a placeholder)");
        s.reset();
    }
    // Failures are stored too, so the message appears once per name and a file that turns up later
    // is still drawn as a placeholder.
    sizes_.emplace(file, s);
    return s;
}

GroupRef Display::newGroup(const GroupRef& parent) {
    auto g = std::make_shared<Group>();
    if (parent) parent->insert(g);
    return g;
}

ImageRef Display::newImage(const GroupRef& parent, const std::string& file) {
    const auto s = imageSize(file);
    // The final argument is true when no usable size was found, and the placeholder size then
    // stands in for both sides.
    auto img =
        std::make_shared<Image>(file, s ? s->width : kPlaceholderSize, s ? s->height : kPlaceholderSize, !s);
    if (parent) parent->insert(img);
    return img;
}

ImageRef Display::newImageRect(const GroupRef& parent, const std::string& file, double w, double h) {
    // The size comes from the caller even when the file is unusable; the lookup here only decides
    // the placeholder flag.
    const auto s = imageSize(file);
    auto img = std::make_shared<Image>(file, w, h, !s);
    if (parent) parent->insert(img);
    return img;
}

RectRef Display::newRect(const GroupRef& parent, double x, double y, double w, double h) {
    auto r = std::make_shared<RectShape>(w, h);
    r->setPosition(x, y);
    if (parent) parent->insert(r);
    return r;
}

TextRef Display::newText(const GroupRef& parent, const std::string& text, double x, double y,
                         const std::string& font, double size, double boxWidth, double boxHeight) {
    auto t = std::make_shared<Text>();
    t->text = text;
    t->font = font;
    t->fontSize = size;
    t->boxWidth = boxWidth;
    t->boxHeight = boxHeight;
    t->setPosition(x, y);
    if (parent) parent->insert(t);
    return t;
}

} // namespace engine

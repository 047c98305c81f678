/*
 * Finds an image's size from its file header and builds the display objects that use it. The first
 * request for a name reads the header and later ones take the cached answer, failures included, so
 * a file that changes afterwards keeps its old size here. Images without a usable size are still
 * made, flagged as placeholders. A factory given a null parent returns the object unattached, held
 * only by the caller.
 */
#include "engine/Display.hpp"

#include "engine/Console.hpp"
#include "engine/Files.hpp"

#include <algorithm>
#include <array>

namespace engine {

std::optional<ImageSize> readImageSize(const std::filesystem::path& file) {
    // Only the header is read, and only from a regular file: a FIFO in an image's place would
    // block the game.
    constexpr size_t kHead = 30;
    // Thirty bytes reach the end of the furthest field read below, the WebP canvas height at bytes
    // 27 to 29.
    const files::ReadResult head = files::readRegularFileHead(file, kHead, kMaxImageFileBytes);
    std::array<unsigned char, kHead> h{};
    // A PNG needs 24 bytes, its height ending at byte 23; the WebP branch asks for all 30.
    if (head.status != files::ReadStatus::Ok || head.bytes.size() < 24) return std::nullopt;
    std::copy(head.bytes.begin(), head.bytes.end(), h.begin());
    const size_t got = head.bytes.size();
    auto is = [&](size_t o, const char* tag) {
        for (size_t i = 0; tag[i]; ++i)
            if (o + i >= got || h[o + i] != static_cast<unsigned char>(tag[i])) return false;
        return true;
    };
    // Little-endian, built from the last byte down: 0x20 0x03 gives 0x0320, which is 800.
    auto le = [&](size_t o, int bytes) {
        unsigned v = 0;
        for (int i = bytes - 1; i >= 0; --i)
            v = (v << 8) | h[o + static_cast<size_t>(i)];
        return v;
    };
    ImageSize s{0, 0};
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::equal(sig, sig + 8, h.begin())) {
        if (!is(12, "IHDR")) return std::nullopt;
        auto be32 = [&](size_t o) {
            return static_cast<int>((static_cast<unsigned>(h[o]) << 24) |
                                    (static_cast<unsigned>(h[o + 1]) << 16) |
                                    (static_cast<unsigned>(h[o + 2]) << 8) | static_cast<unsigned>(h[o + 3]));
        };
        s = {be32(16), be32(20)};
    } else if (is(0, "RIFF") && is(8, "WEBP") && got == kHead) {
        // WebP: the size is in the first chunk, in one of three layouts.
        if (is(12, "VP8L") && h[20] == 0x2f) { // lossless: 14-bit width and height, less one
            // For 100 x 50 the field holds 99 | (49 << 14) = 802915: the low 14 bits give 99 + 1,
            // the next 14 give 49 + 1.
            const unsigned bits = le(21, 4);
            s = {static_cast<int>((bits & 0x3fff) + 1), static_cast<int>(((bits >> 14) & 0x3fff) + 1)};
        } else if (is(12, "VP8X")) { // extended: 24-bit canvas width and height, less one
            s = {static_cast<int>(le(24, 3) + 1), static_cast<int>(le(27, 3) + 1)};
        } else if (is(12, "VP8 ") && h[23] == 0x9d && h[24] == 0x01 && h[25] == 0x2a) { // lossy key frame
            // The top two bits of each 16-bit field are a scaling hint, not part of the size, so
            // they are masked off.
            s = {static_cast<int>(le(26, 2) & 0x3fff), static_cast<int>(le(28, 2) & 0x3fff)};
        } else {
            return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    // Also catches a PNG size with its top bit set, which be32 turns negative.
    if (s.width <= 0 || s.height <= 0) return std::nullopt;
    return s;
}

std::optional<ImageSize> Display::imageSize(const std::string& file) {
    auto it = sizes_.find(file);
    if (it != sizes_.end()) return it->second;
    std::optional<ImageSize> s = readImageSize(resolve(file));
    if (!s) {
        console::print("IMAGE NOT FOUND: " + file + " (drawn as a placeholder)");
    } else if (s->width > kMaxImageSide || s->height > kMaxImageSide) {
        console::print("IMAGE TOO LARGE: " + file + " (" + std::to_string(s->width) + " x " +
                       std::to_string(s->height) + ", more than " + std::to_string(kMaxImageSide) +
                       " on a side; drawn as a placeholder)");
        // Cleared before caching, so an oversized image counts as a missing one from now on and
        // its message is printed once.
        s.reset();
    }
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
    auto img =
        std::make_shared<Image>(file, s ? s->width : kPlaceholderSize, s ? s->height : kPlaceholderSize, !s);
    if (parent) parent->insert(img);
    return img;
}

ImageRef Display::newImageRect(const GroupRef& parent, const std::string& file, double w, double h) {
    // The caller's w and h stand; the size is looked up only to decide the placeholder flag.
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

/*
 * Draws the icon with cairo once per size and keeps each picture as PNG bytes in memory. The
 * directory entries hold the length and offset of each image, so encoding comes first and the .ico
 * is then built in one buffer. The disk is touched last, so a picture that fails to encode returns
 * false and leaves an existing file as it was.
 */
#include "windows_icon.hpp"

#include "icon_art.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace artgen {

namespace {

// Small sizes first, as Windows' own icons list them.
constexpr std::array<int, 6> kWindowsIconSizes{16, 24, 32, 48, 64, 256};

// Cairo hands over the PNG in consecutive pieces; the vector behind closure must outlive the
// stream write.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<unsigned char>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

void put16(std::vector<unsigned char>& out, unsigned v) {
    out.push_back(static_cast<unsigned char>(v & 0xff));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xff));
}

// Low half first, and put16 stores the low byte first, so 0x01020304 becomes 04 03 02 01 whatever
// the machine's own byte order.
void put32(std::vector<unsigned char>& out, std::uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

} // namespace

bool writeWindowsIcon(const std::filesystem::path& file) {
    std::vector<std::vector<unsigned char>> images;
    for (int size : kWindowsIconSizes) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
        cairo_t* cr = cairo_create(s);
        drawIcon(cr, size); // the desktop icons' picture
        cairo_destroy(cr);
        cairo_surface_flush(s);
        std::vector<unsigned char> png;
        const bool ok = cairo_surface_write_to_png_stream(s, appendBytes, &png) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(s);
        if (!ok) return false;
        images.push_back(std::move(png));
    }

    // ICONDIR, one ICONDIRENTRY per image, then the images.
    std::vector<unsigned char> ico;
    put16(ico, 0);
    put16(ico, 1); // an icon, not a cursor
    put16(ico, static_cast<unsigned>(images.size()));
    // The first image follows the 6-byte header and the 16-byte entries: 6 + 16 * 6 = 102 for six
    // sizes. The images must be appended in the order of their entries.
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const int size = kWindowsIconSizes[i];
        ico.push_back(static_cast<unsigned char>(size >= 256 ? 0 : size)); // 0 means 256
        ico.push_back(static_cast<unsigned char>(size >= 256 ? 0 : size));
        ico.push_back(0); // no palette
        ico.push_back(0);
        put16(ico, 1);  // colour planes
        put16(ico, 32); // bits per pixel
        put32(ico, static_cast<std::uint32_t>(images[i].size()));
        put32(ico, offset);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const auto& png : images)
        ico.insert(ico.end(), png.begin(), png.end());

    std::filesystem::create_directories(file.parent_path());
    std::FILE* f = std::fopen(file.string().c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(ico.data(), 1, ico.size(), f) == ico.size();
    // fclose comes first in the expression so that the file is closed even after a short write; it
    // also flushes, so its failure counts as a failed write.
    return std::fclose(f) == 0 && written;
}

} // namespace artgen

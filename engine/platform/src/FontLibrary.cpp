#include "engine/platform/FontLibrary.hpp"

#include "engine/Console.hpp"
#include "engine/Files.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace fs = std::filesystem;

namespace engine::platform {

namespace {

FontLibrary* active = nullptr;

// A font file beyond this is not a font.
constexpr std::size_t kMaxFontFileBytes = 64u << 20;

bool isRegularFile(const fs::path& p) {
    std::error_code ec; // a link loop or a name too long is simply not a font
    return fs::is_regular_file(p, ec);
}

TextMetrics measureWithActive(const Text& t) {
    return active->measure(t);
}

} // namespace

std::vector<fs::path> FontLibrary::defaultFontCandidates() {
#ifdef _WIN32
    // A Windows build carries DejaVu Sans in its resources (kBundledDefaultFont); these are
    // the system's own, should it be missing.
    std::vector<fs::path> fonts;
    if (const char* windir = std::getenv("WINDIR")) {
        const fs::path dir = files::pathFromUtf8(windir) / "Fonts";
        fonts = {dir / "DejaVuSans.ttf", dir / "arial.ttf", dir / "segoeui.ttf"};
    }
    return fonts;
#else
    return {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf",
            "/usr/share/fonts/dejavu/DejaVuSans.ttf",
            "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
            "/usr/share/fonts/truetype/freefont/FreeSans.ttf"};
#endif
}

FontLibrary::FontLibrary(fs::path resourceDir, std::vector<fs::path> defaultCandidates)
    : resourceDir_(std::move(resourceDir)), defaultCandidates_(std::move(defaultCandidates)) {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) console::print(std::string("TEXT DISABLED: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
    if (active == this) {
        setTextMeasurer(nullptr);
        active = nullptr;
    }
    fonts_.clear(); // before the library closes
    if (ttfReady_) TTF_Quit();
}

void FontLibrary::install() {
    active = this;
    setTextMeasurer(&measureWithActive);
}

std::optional<fs::path> FontLibrary::resolve(const std::string& name) {
    if (!default_) {
        std::optional<fs::path> found;
        if (const fs::path bundled = resourceDir_ / kBundledDefaultFont; isRegularFile(bundled))
            found = bundled;
        for (const auto& c : defaultCandidates_) {
            if (found) break;
            if (isRegularFile(c)) found = c;
        }
        if (!found) console::print("NO DEFAULT FONT: texts in missing fonts are not drawn");
        default_ = found;
    }
    if (name.empty()) return *default_;
    auto it = resolved_.find(name);
    if (it != resolved_.end()) return it->second;
    std::optional<fs::path> p;
    const fs::path inResources = resourceDir_ / name;
    if (isRegularFile(inResources)) {
        p = inResources;
    } else {
        console::print("FONT NOT FOUND: " + name + " (using the default font)");
        p = *default_;
    }
    resolved_.emplace(name, p);
    return p;
}

TTF_Font* FontLibrary::font(const std::string& name, int pixelSize) {
    if (!ttfReady_) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 2048);
    const auto path = resolve(name);
    if (!path) return nullptr;
    const auto key = std::make_pair(path->string(), pixelSize);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second.get();
    // The file is read once, through the engine's file helper, and every size opens from memory
    // (which must outlive the fonts opened from it).
    auto bytes = fontBytes_.find(path->string());
    if (bytes == fontBytes_.end()) {
        files::ReadResult read = files::readRegularFile(*path, kMaxFontFileBytes);
        std::string why = read.reason;
        auto kept = read.status == files::ReadStatus::Ok
                        ? std::make_unique<std::string>(std::move(read.bytes))
                        : nullptr;
        if (!kept) console::print("FONT CANNOT BE OPENED: " + files::utf8(*path) + " (" + why + ")");
        bytes = fontBytes_.emplace(path->string(), std::move(kept)).first;
    }
    Font f;
    if (bytes->second) {
        const std::string& b = *bytes->second;
        f.reset(TTF_OpenFontRW(SDL_RWFromConstMem(b.data(), static_cast<int>(b.size())), 1, pixelSize));
        if (!f) console::print("FONT CANNOT BE OPENED: " + files::utf8(*path) + " (" + TTF_GetError() + ")");
    }
    return fonts_.emplace(key, std::move(f)).first->second.get();
}

TextMetrics FontLibrary::measure(const Text& t) {
    const MetricsKey key{t.font, t.fontSize, t.text, t.boxWidth, t.boxHeight};
    auto it = metrics_.find(key);
    if (it != metrics_.end()) return it->second;

    TextMetrics m;
    TTF_Font* f = font(t.font, static_cast<int>(std::lround(t.fontSize)));
    if (!f) {
        m = estimateText(t);
    } else if (t.boxWidth > 0) {
        // Wrapped height is only known by laying the text out; the surface is thrown away.
        double h = TTF_FontLineSkip(f);
        if (!t.text.empty()) {
            const Uint32 wrap = static_cast<Uint32>(std::max(1L, std::lround(t.boxWidth)));
            const Surface s(
                TTF_RenderUTF8_Blended_Wrapped(f, t.text.c_str(), SDL_Color{255, 255, 255, 255}, wrap));
            if (s) h = s->h;
        }
        m = {t.boxWidth, t.boxHeight > 0 ? t.boxHeight : h};
    } else {
        int w = 0, h = TTF_FontHeight(f);
        if (!t.text.empty()) TTF_SizeUTF8(f, t.text.c_str(), &w, &h);
        m = {static_cast<double>(w), static_cast<double>(h)};
    }
    // Counters make a new text on every change: keep the table from growing without end.
    if (metrics_.size() > 4096) metrics_.clear();
    metrics_.emplace(key, m);
    return m;
}

} // namespace engine::platform

/*
 * Supplies the pictures that drawing asks for: decoded images, rendered texts and stretched,
 * tinted copies of either. A picture holds ARGB8888 pixels or a texture, as chosen by setTarget,
 * which therefore has to come before anything is loaded. Requests stamp their entry with the
 * current frame, and sweep uses these stamps to drop what has gone unused. Copies are keyed by the
 * address of their source picture, so a source's copies must be forgotten before it is freed.
 * Failed loads stay as null entries and are not tried again on each request.
 */
#include "engine/platform/PictureCache.hpp"

#include "engine/Console.hpp"
#include "engine/Display.hpp"
#include "engine/Files.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <functional>
#include <set>
#include <thread>
#include <vector>

namespace engine::platform {

namespace {

// Stretched copies kept at once, in bytes; past it, copies not drawn this frame go.
constexpr size_t scaledBudget = 64u << 20;
// Frames a stretched copy survives without being drawn.
constexpr std::uint64_t scaledKeepFrames = 60;

// The header was checked before; the decoded picture must agree. The file is read through the
// engine's file helper (a regular file, without blocking, of sane size) and decoded from memory.
Surface decode(const std::filesystem::path& file) {
    const files::ReadResult read = files::readRegularFile(file, kMaxImageFileBytes);
    if (read.status != files::ReadStatus::Ok) return nullptr;
    // The stream only points into the bytes just read, which live until decoding is over; the
    // final 1 makes SDL_image close the stream itself.
    Surface s(IMG_Load_RW(SDL_RWFromConstMem(read.bytes.data(), static_cast<int>(read.bytes.size())), 1));
    if (s && (s->w > kMaxImageSide || s->h > kMaxImageSide)) s.reset();
    return s;
}

} // namespace

// Built on the first call and then kept, so the pixels must not change afterwards.
const soft::Runs& Picture::runs() {
    if (!runs_) runs_ = std::make_unique<soft::Runs>(view());
    return *runs_;
}

// Finds a fully opaque rectangle around the picture's middle, not necessarily the largest one. For
// a 10 x 8 picture the search starts at column 5 of row 4; if the opaque run there covers columns
// 2 to 7 and rows 2 to 6 are opaque across it, the result is {2, 2, 6, 5}.
const SDL_Rect& Picture::core() {
    if (coreFound_) return core_;
    // Set before the search, so that a picture with no opaque middle is not searched again; core_
    // then keeps its initial value.
    coreFound_ = true;
    const soft::Runs& rs = runs();
    if (rs.opaque()) {
        core_ = {0, 0, w, h};
        return core_;
    }
    // The opaque run through the middle of the middle row, grown up and down while every row
    // is opaque across it.
    auto opaqueSpan = [&](int y, int x0, int x1) {
        for (const soft::Runs::Run* run = rs.begin(y); run != rs.end(y); ++run)
            if (run->opaque && run->x <= x0 && run->x + run->len >= x1) return true;
        return false;
    };
    const int cy = h / 2, cx = w / 2;
    if (h <= 0 || w <= 0) return core_;
    for (const soft::Runs::Run* run = rs.begin(cy); run != rs.end(cy); ++run) {
        // Only the run that contains the middle column counts. The run's end is exclusive, hence
        // the <= in the last test.
        if (!run->opaque || run->x > cx || run->x + run->len <= cx) continue;
        const int x0 = run->x, x1 = run->x + run->len;
        int y0 = cy, y1 = cy + 1;
        while (y0 > 0 && opaqueSpan(y0 - 1, x0, x1))
            --y0;
        while (y1 < h && opaqueSpan(y1, x0, x1))
            ++y1;
        core_ = {x0, y0, x1 - x0, y1 - y0};
        break;
    }
    return core_;
}

PictureCache::PictureCache(std::filesystem::path resourceDir, std::shared_ptr<FontLibrary> fonts)
    : resourceDir_(std::move(resourceDir)), fonts_(std::move(fonts)) {
    IMG_Init(IMG_INIT_PNG);
}

PictureCache::~PictureCache() = default;

void PictureCache::setTarget(SDL_Renderer* target, bool pixels) {
    target_ = target;
    pixels_ = pixels;
}

// Clears what was made for one output size, while the images stay. Copies of images go as well, so
// the byte count can simply return to zero.
void PictureCache::dropSized() {
    scaled_.clear();
    scaledBytes_ = 0;
    texts_.clear();
}

size_t PictureCache::imageCount() const {
    size_t n = 0;
    for (const auto& [file, pic] : images_)
        n += pic != nullptr;
    return n;
}

// The key built here sorts before any real copy of p, so lower_bound lands on the first one and
// the loop ends at the next source. Were copies left behind, a new picture allocated at the same
// address would be given them.
void PictureCache::forget(const Picture* p) {
    for (auto it = scaled_.lower_bound(ScaledKey{p, INT_MIN, INT_MIN, false, 0});
         it != scaled_.end() && it->first.source == p;)
        dropScaled(it++);
}

// An entry may have no picture yet, and then no bytes were counted for it. Erasing invalidates the
// iterator passed in, which is why callers step past it first.
void PictureCache::dropScaled(std::map<ScaledKey, ScaledCopy>::iterator it) {
    if (it->second.picture) scaledBytes_ -= it->second.picture->bytes;
    scaled_.erase(it);
}

// Returns null until the same size, sampling and tint have been asked for in two successive
// frames, so a picture that changes size each frame never pays for a copy. Asked for in frames 10
// and 11, the entry is recorded in 10 and the copy made in 11. Once made, it is returned even
// after a gap, as long as no sweep took it.
Picture* PictureCache::scaledCopy(Picture* pic, int w, int h, bool nearest, SDL_Color tint) {
    const Uint32 argb = static_cast<Uint32>(tint.a) << 24 | static_cast<Uint32>(tint.r) << 16 |
                        static_cast<Uint32>(tint.g) << 8 | tint.b;
    const auto [it, fresh] = scaled_.try_emplace(ScaledKey{pic, w, h, nearest, argb});
    ScaledCopy& entry = it->second;
    // Has to be worked out before lastUsed is overwritten. A second request within the same frame
    // does not count as stable.
    const bool stable = !fresh && entry.lastUsed + 1 == frame_;
    entry.lastUsed = frame_;
    if (entry.picture || !stable) return entry.picture.get();

    auto copy = std::make_unique<Picture>();
    copy->pixels.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!copy->pixels) return nullptr;
    const soft::Pixels to = copy->view();
    // Copied row by row, because the two pictures may have different pitches.
    if (w == pic->w && h == pic->h) {
        const soft::Pixels from = pic->view();
        for (int y = 0; y < h; ++y)
            std::memcpy(to.row(y), from.row(y), static_cast<size_t>(w) * 4);
    } else {
        soft::stretch(pic->view(), to, !nearest);
    }
    soft::modulate(to, {tint.r, tint.g, tint.b, tint.a});
    copy->w = w;
    copy->h = h;
    copy->nearest = nearest;
    copy->bytes = static_cast<size_t>(to.pitch) * 4 * static_cast<size_t>(h);
    // Drops the copies not used in this frame. The entry being filled was stamped above, so the
    // reference to it stays valid. If all the others were drawn this frame too, the total may
    // still pass the budget.
    if (scaledBytes_ + copy->bytes > scaledBudget) sweepScaled(0);
    scaledBytes_ += copy->bytes;
    entry.picture = std::move(copy);
    return entry.picture.get();
}

void PictureCache::sweep(int textKeepFrames, size_t imageBudget, int imageKeepFrames) {
    // Age is looked at only on every 30th frame. A copy last used in frame 29 is 61 frames old in
    // frame 90 and goes then; one used in frame 30 is exactly 60 old and lasts until 120.
    if (frame_ % 30 == 0) {
        sweepTexts(textKeepFrames);
        sweepScaled(scaledKeepFrames);
    }
    sweepImages(imageBudget, imageKeepFrames);
}

void PictureCache::sweepScaled(std::uint64_t keepFrames) {
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        if (frame_ - it->second.lastUsed > keepFrames)
            dropScaled(it++);
        else
            ++it;
    }
}

// Recently drawn images are not candidates, so the total can stay above the budget. Null entries
// are passed over: they take no bytes, and dropping one would cause the failed file to be read
// again.
void PictureCache::sweepImages(size_t budget, int keepFrames) {
    if (imageBytes_ <= budget) return;
    // Oldest first, until the images kept fit the budget; what was drawn lately stays.
    std::vector<std::map<std::string, PictureRef>::iterator> old;
    for (auto it = images_.begin(); it != images_.end(); ++it)
        if (it->second && frame_ - it->second->lastUsed > static_cast<std::uint64_t>(keepFrames))
            old.push_back(it);
    std::sort(old.begin(), old.end(),
              [](const auto& a, const auto& b) { return a->second->lastUsed < b->second->lastUsed; });
    for (auto it : old) {
        if (imageBytes_ <= budget) break;
        // The copies go first, while the address is still that of a live picture. Erasing from a
        // map leaves the other collected iterators valid.
        forget(it->second.get());
        imageBytes_ -= it->second->bytes;
        images_.erase(it);
    }
}

void PictureCache::sweepTexts(int keepFrames) {
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsed > static_cast<std::uint64_t>(keepFrames)) {
            if (it->second.picture) forget(it->second.picture.get());
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

// Made on first need and held outside images_, so it is neither counted in the image bytes nor
// swept.
Picture* PictureCache::placeholder() {
    if (placeholder_) return placeholder_.get();
    // A 4 x 4 magenta and dark purple checker, scaled with nearest sampling: unmistakable.
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!s) return nullptr;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // Even sums are light: (0,0) is magenta and (1,0) purple. SDL's pitch is in bytes, so
            // it is divided by 4 to step in pixels.
            const bool light = ((x + y) & 1) == 0;
            static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = light ? 0xffff00ffu : 0xff3c003cu;
        }
    placeholder_ = fromSurface(std::move(s));
    if (placeholder_) {
        placeholder_->nearest = true;
        if (placeholder_->texture) SDL_SetTextureScaleMode(placeholder_->texture.get(), SDL_ScaleModeNearest);
    }
    return placeholder_.get();
}

// Takes over the surface. In pixel mode it becomes the picture itself; otherwise it is uploaded to
// a texture and freed on return. Any failure gives null.
PictureCache::PictureRef PictureCache::fromSurface(Surface s) {
    if (!s) return nullptr;
    auto pic = std::make_unique<Picture>();
    pic->w = s->w;
    pic->h = s->h;
    if (pixels_) {
        // Kept once, in the software target's own format, so blits need no conversion per pixel.
        if (s->format->format != SDL_PIXELFORMAT_ARGB8888)
            s.reset(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (!s) return nullptr;
        pic->bytes = static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h);
        pic->pixels = std::move(s);
        return pic;
    }
    pic->texture.reset(SDL_CreateTextureFromSurface(target_, s.get()));
    if (!pic->texture) return nullptr;
    pic->bytes = static_cast<size_t>(pic->w) * static_cast<size_t>(pic->h) * 4;
    SDL_SetTextureBlendMode(pic->texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(pic->texture.get(), SDL_ScaleModeLinear);
    return pic;
}

PictureCache::PictureRef PictureCache::load(const std::string& path) {
    return fromSurface(decode(files::pathFromUtf8(path)));
}

// A null picture is stored too, so a bad file is read and reported once. Since emplace does not
// replace an entry, callers must check that the file is absent, or its bytes would be counted
// without being kept.
void PictureCache::keep(const std::string& file, PictureRef pic) {
    if (pic)
        imageBytes_ += pic->bytes;
    else
        console::print("IMAGE NOT FOUND: " + file + " (drawn as a placeholder)");
    images_.emplace(file, std::move(pic));
}

Picture* PictureCache::image(const Image& img) {
    auto it = images_.find(img.filename);
    if (it == images_.end()) {
        // Already known to be missing: the null entry is made without touching the disk or
        // printing a message.
        if (img.missing) {
            it = images_.emplace(img.filename, nullptr).first;
        } else {
            keep(img.filename, load(files::utf8(resourceDir_ / img.filename)));
            it = images_.find(img.filename);
        }
    }
    if (it->second) it->second->lastUsed = frame_;
    return it->second.get();
}

// The key holds everything that shapes the glyphs, but not the colour. A failed rendering is kept
// as an empty entry and is tried again only after sweepTexts has removed it.
Picture* PictureCache::text(const std::string& font, int px, const std::string& text, int wrap) {
    if (!fonts_) return nullptr;
    const TextKey key{font, px, text, wrap};
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        TextPicture tp;
        if (TTF_Font* f = fonts_->font(font, px)) {
            // White glyphs: the fill colour tints them at draw time, so one picture serves every colour.
            const SDL_Color white{255, 255, 255, 255};
            tp.picture = fromSurface(Surface(
                wrap > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, static_cast<Uint32>(wrap))
                         : TTF_RenderUTF8_Blended(f, text.c_str(), white)));
        }
        it = texts_.emplace(key, std::move(tp)).first;
    }
    it->second.lastUsed = frame_;
    return it->second.picture.get();
}

void PictureCache::decodeAhead(const Group& stage) {
    std::vector<std::string> files;
    std::set<std::string> seen;
    // What drawing will ask for: the same walk.
    std::function<void(const DisplayObject&, double)> visit = [&](const DisplayObject& o,
                                                                  double parentAlpha) {
        if (o.isRemoved() || !o.isVisible || parentAlpha * o.alpha <= 0) return;
        if (o.kind() == Kind::Group) {
            for (const auto& c : static_cast<const Group&>(o).children())
                visit(*c, parentAlpha * o.alpha);
        } else if (o.kind() == Kind::Image) {
            const auto& img = static_cast<const Image&>(o);
            // The insert into seen comes last, so a file shown by several objects is listed once.
            if (!img.missing && !images_.count(img.filename) && seen.insert(img.filename).second)
                files.push_back(img.filename);
        }
    };
    visit(stage, 1.0);
    // A single file gains nothing from threads; image() loads it when it is drawn.
    if (files.size() < 2) return;
    // Decoding and the conversion to the target's format run in a few threads; pictures and
    // textures are made here, in order, so the result is the same as decoding one by one.
    std::vector<Surface> decoded(files.size());
    // Each fetch hands out a different index, so no two threads write the same element of decoded
    // and no lock is needed.
    std::atomic<size_t> next{0};
    const bool argb = pixels_;
    auto work = [&] {
        for (size_t i; (i = next++) < files.size();) {
            Surface s = decode(resourceDir_ / files[i]);
            if (s && argb && s->format->format != SDL_PIXELFORMAT_ARGB8888)
                s.reset(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_ARGB8888, 0));
            decoded[i] = std::move(s);
        }
    };
    // Ten files on eight cores give 4 threads: three in the pool and the calling one.
    // hardware_concurrency may return 0, which max turns into 1.
    const size_t threads =
        PEA_THREADS ? std::min<size_t>({files.size(), 4, std::max(1u, std::thread::hardware_concurrency())})
                    : 1;
    std::vector<std::thread> pool;
    for (size_t t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    // All threads must have ended before decoded is read below and before the locals they refer to
    // go away.
    for (auto& t : pool)
        t.join();
    for (size_t i = 0; i < files.size(); ++i)
        keep(files[i], fromSurface(std::move(decoded[i])));
}

} // namespace engine::platform

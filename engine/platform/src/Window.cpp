#include "engine/platform/Window.hpp"

#include "engine/Console.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

// The page's side, in JavaScript (kept as written).
// clang-format off

// The unmasked renderer (WEBGL_debug_renderer_info) of a WebGL context made on a canvas of its
// own, so that the page's canvas stays free for a 2D context; empty when there is no WebGL.
// WebGL's own renderer string is "WebKit WebGL" everywhere.
EM_JS(void, peaWebGlRenderer, (char* out, int size), {
    var name = "";
    try {
        var c = document.createElement('canvas');
        var gl = c.getContext('webgl') || c.getContext('experimental-webgl');
        if (gl) {
            var info = gl.getExtension('WEBGL_debug_renderer_info');
            name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER) || "");
            var lose = gl.getExtension('WEBGL_lose_context');
            if (lose) lose.loseContext();
        }
    } catch (e) {
        name = "";
    }
    stringToUTF8(name, out, size);
});

// Puts the w x h pixels at (x, y) of the RGBA frame (pitch in bytes) on the page's canvas at
// (atX + x, atY + y). ImageData of the sizes used lately are kept, since a moving object's
// rectangle keeps its size from frame to frame.
EM_JS(void, peaPutCanvasRect, (const void* pixels, int pitch, int x, int y, int w, int h, int atX, int atY), {
    var canvas = Module['canvas'];
    if (!canvas) return;
    if (Module.peaCanvas !== canvas) {
        Module.peaCanvas = canvas;
        Module.peaContext = canvas.getContext('2d', {alpha: false});
        Module.peaImages = {};
        Module.peaImageCount = 0;
    }
    var ctx = Module.peaContext;
    if (!ctx) return;
    var key = w + 'x' + h, img = Module.peaImages[key];
    if (!img) {
        if (Module.peaImageCount >= 16) {
            Module.peaImages = {};
            Module.peaImageCount = 0;
        }
        img = Module.peaImages[key] = ctx.createImageData(w, h);
        img.words = new Uint32Array(img.data.buffer);
        ++Module.peaImageCount;
    }
    var words = img.words, stride = pitch >> 2, from = (pixels >> 2) + y * stride + x;
    for (var row = 0; row < h; ++row, from += stride)
        words.set(HEAPU32.subarray(from, from + w), row * w);
    ctx.putImageData(img, atX + x, atY + y);
});

// Wakes the paused main loop at the page's first input event, or after pollMs.
EM_JS(void, peaWakeLater, (int pollMs), {
    var events = ['pointerdown', 'mousedown', 'touchstart', 'keydown', 'wheel', 'focus', 'visibilitychange', 'resize'];
    var timer = 0;
    function wake() {
        events.forEach(function(e) { window.removeEventListener(e, wake, true); });
        clearTimeout(timer);
        Browser.mainLoop.resume();
    }
    events.forEach(function(e) { window.addEventListener(e, wake, true); });
    timer = setTimeout(wake, pollMs);
});

// clang-format on
#endif

namespace engine::platform {

namespace {

#if defined(__EMSCRIPTEN__)
const std::string& webGlRenderer() {
    static const std::string name = [] {
        char buf[512] = {};
        peaWebGlRenderer(buf, sizeof buf);
        return std::string(buf);
    }();
    return name;
}
#endif

// The OpenGL renderer string of the current context ("llvmpipe (LLVM 15.0.6, 256 bits)"), or
// nothing when SDL draws without OpenGL. In the browser, WebGL's unmasked renderer.
std::string glRendererString() {
    if (!SDL_GL_GetCurrentContext()) return {};
#if defined(__EMSCRIPTEN__)
    return webGlRenderer();
#endif
    using GetString = const unsigned char*(SDLCALL*)(unsigned int);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* s = getString ? getString(kGlRenderer) : nullptr;
    return s ? reinterpret_cast<const char*>(s) : "";
}

// Whether this machine can have a GPU at all. On Linux a GPU's OpenGL needs a DRM device; without
// one, OpenGL can only be a software rasterizer and is not worth starting (tens of megabytes
// and milliseconds) to find that out. In the browser, WebGL's unmasked renderer says it before
// any context is made on the page's canvas (which could then hold no 2D context).
bool mayHaveGpu() {
#if defined(__EMSCRIPTEN__)
    return !webGlRenderer().empty() && !isSoftwareRasterizer(webGlRenderer());
#elif defined(__linux__)
    std::error_code ec;
    return std::filesystem::exists("/dev/dri", ec);
#else
    return true;
#endif
}

} // namespace

bool isSoftwareRasterizer(const std::string& renderer) {
    // Mesa's (llvmpipe, softpipe, swrast), Chromium's and ANGLE's (SwiftShader, also as
    // "SwiftShader Device"), Windows' WARP ("Microsoft Basic Render Driver").
    for (const char* name :
         {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SwiftShader", "Basic Render Driver"})
        if (renderer.find(name) != std::string::npos) return true;
    return false;
}

Window::Window(const WindowOptions& o) : options_(o), video_(SDL_INIT_VIDEO | SDL_INIT_EVENTS) {}

Window::~Window() {
    // The renderer's pictures first, then what it drew into, then the window.
    renderer_.reset();
    frameTexture_.reset();
    frameRenderer_.reset();
    frame_.reset();
}

std::unique_ptr<Window> Window::open(const WindowOptions& o, std::filesystem::path resourceDir,
                                     std::shared_ptr<FontLibrary> fonts, WindowError* error) {
    if (error) *error = WindowError::Failed;
    if (!(o.contentWidth > 0 && o.contentHeight > 0)) {
        console::print("NO WINDOW: the design space has no size");
        return nullptr;
    }
    // The mouse is the finger and a finger is not a mouse: no synthesised events either way.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (!o.windowClass.empty()) {
        // Read by SDL's X11 and Wayland drivers as video starts; a class the user set wins.
        SDL_setenv("SDL_VIDEO_X11_WMCLASS", o.windowClass.c_str(), 0);
        SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", o.windowClass.c_str(), 0);
    }
    std::unique_ptr<Window> w(new Window(o));
    if (!w->video_.started()) {
        console::print(std::string("NO WINDOW: ") + SDL_GetError());
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string driverName = driver ? driver : "";
    if (!o.allowInvisibleDriver && (driverName == "offscreen" || driverName == "dummy")) {
        console::print("NO DISPLAY: SDL's video driver is '" + driverName + "', which shows nothing");
        if (error) *error = WindowError::NoDisplay;
        return nullptr;
    }

    int width = o.width, height = o.height;
    if (width <= 0 || height <= 0) {
        // Most of the desktop's height, at the design space's proportions.
        SDL_Rect usable{0, 0, 1280, 800};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
        height = std::max(240, static_cast<int>(usable.h * 0.9));
        width = static_cast<int>(std::lround(height * o.contentWidth / o.contentHeight));
        if (width > usable.w && usable.w > 0) {
            width = usable.w;
            height = static_cast<int>(std::lround(width * o.contentHeight / o.contentWidth));
        }
    }
    constexpr int kMinWidth = 96, kMinHeight = 142;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (o.placement) {
        const WindowPlacement p = fitToScreens(*o.placement, screenBounds(), kMinWidth, kMinHeight);
        x = p.x;
        y = p.y;
        width = p.width;
        height = p.height;
    }
    w->window_.reset(SDL_CreateWindow(o.title.c_str(), x, y, width, height,
                                      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!w->window_) {
        console::print(std::string("NO WINDOW: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w->window_.get(), kMinWidth, kMinHeight);
    if (!o.icon.empty()) {
        Surface icon(IMG_Load(o.icon.string().c_str()));
        if (icon)
            SDL_SetWindowIcon(w->window_.get(), icon.get());
        else
            console::print("WINDOW ICON NOT FOUND: " + o.icon.string());
    }
    w->noteGeometry();
    if (o.placement && o.placement->fullscreen) w->toggleFullscreen();

    // The GPU when asked for, or when there may be one and OpenGL is not software; else the
    // engine draws, into the window's surface if SDL gives one, through a texture if not.
    bool gpu = o.drawPath == DrawPath::Gpu;
    bool accelerated = false;
    if (o.drawPath == DrawPath::Gpu || (o.drawPath == DrawPath::Auto && mayHaveGpu())) {
        w->sdl_.reset(SDL_CreateRenderer(w->window_.get(), -1, SDL_RENDERER_ACCELERATED));
        accelerated = w->sdl_ != nullptr;
        if (accelerated) {
            SDL_RendererInfo info{};
            SDL_GetRendererInfo(w->sdl_.get(), &info);
            w->rendererName_ = info.name ? info.name : "";
            const std::string gl = glRendererString();
            if (!gl.empty()) w->rendererName_ += ", " + gl;
            if (o.drawPath == DrawPath::Auto) gpu = !isSoftwareRasterizer(gl);
        }
        // A software rasterizer's renderer goes: the window's surface cannot be used beside it.
        if (!gpu) w->sdl_.reset();
    }
#if defined(__EMSCRIPTEN__)
    if (!gpu) {
        // The page's canvas takes the changed rectangles of a frame of the engine's own.
        w->present_ = Present::Canvas;
        if (w->attachCanvas()) {
            w->rendererName_ = "canvas";
            if (!webGlRenderer().empty()) w->rendererName_ += " (WebGL: " + webGlRenderer() + ")";
        } else {
            console::print(std::string("NO CANVAS FRAME: ") + SDL_GetError() + " (shown through a texture)");
            w->present_ = Present::Texture;
            w->frame_.reset();
            w->frameRenderer_.reset();
        }
    }
#else
    if (!gpu) {
        // The window's surface in the window system's own memory (X shared memory), not a
        // texture of SDL's renderer.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        w->present_ = Present::Surface;
        if (w->attachSurface()) {
            w->rendererName_ = "window surface";
        } else {
            console::print(std::string("NO WINDOW SURFACE: ") + SDL_GetError() +
                           " (shown through a texture)");
            w->present_ = Present::Texture;
            w->frame_.reset();
            w->frameRenderer_.reset();
        }
    }
#endif
    if (!gpu && w->present_ == Present::Texture) {
        w->sdl_.reset(SDL_CreateRenderer(w->window_.get(), -1, SDL_RENDERER_ACCELERATED));
        if (!w->sdl_) w->sdl_.reset(SDL_CreateRenderer(w->window_.get(), -1, SDL_RENDERER_SOFTWARE));
        if (w->sdl_) {
            SDL_RendererInfo info{};
            SDL_GetRendererInfo(w->sdl_.get(), &info);
            w->rendererName_ = info.name ? info.name : "";
        }
        if (!w->sdl_ || !w->makeTextureFrame()) {
            console::print(std::string("NO SOFTWARE FRAME: ") + SDL_GetError() + " (drawing through SDL)");
            w->frameTexture_.reset();
            w->frameRenderer_.reset();
            w->frame_.reset();
            gpu = true;
        }
    }
    if (gpu) {
        w->present_ = Present::Gpu;
        if (!w->sdl_) w->sdl_.reset(SDL_CreateRenderer(w->window_.get(), -1, SDL_RENDERER_ACCELERATED));
        if (!w->sdl_) w->sdl_.reset(SDL_CreateRenderer(w->window_.get(), -1, SDL_RENDERER_SOFTWARE));
        if (!w->sdl_) {
            console::print(std::string("NO RENDERER: ") + SDL_GetError());
            return nullptr;
        }
        if (w->rendererName_.empty()) {
            SDL_RendererInfo info{};
            SDL_GetRendererInfo(w->sdl_.get(), &info);
            w->rendererName_ = info.name ? info.name : "";
        }
        w->renderer_ = std::make_unique<SdlRenderer>(w->sdl_.get(), nullptr, std::move(resourceDir),
                                                     std::move(fonts), o.contentWidth, o.contentHeight);
        w->renderer_->clearColor = o.barColor;
        int ow = 0, oh = 0;
        w->outputSize(ow, oh);
        w->layout(ow, oh);
        w->renderer_->setDesignRect(w->design_);
        if (error) *error = WindowError::None;
        return w;
    }
    w->renderer_ =
        std::make_unique<SdlRenderer>(w->frameRenderer_.get(), w->frame_.get(), std::move(resourceDir),
                                      std::move(fonts), o.contentWidth, o.contentHeight);
    w->renderer_->clearColor = o.barColor;
    w->renderer_->setDesignRect(w->design_);
    // The frame is drawn in parts: only what changed is drawn and shown.
    w->renderer_->redrawChangesOnly = true;
    Window* self = w.get();
    w->renderer_->afterPresent = [self] { self->show(); };
    if (error) *error = WindowError::None;
    return w;
}

bool Window::outputSize(int& w, int& h) const {
    if (sdl_) return SDL_GetRendererOutputSize(sdl_.get(), &w, &h) == 0 && w > 0 && h > 0;
    SDL_GetWindowSizeInPixels(window_.get(), &w, &h);
    return w > 0 && h > 0;
}

void Window::layout(int w, int h) {
    outW_ = w;
    outH_ = h;
    SDL_GetWindowSize(window_.get(), &pointW_, &pointH_);
    // Points per pixel (high-DPI outputs have more pixels than points).
    const double px = w > 0 ? static_cast<double>(pointW_) / w : 1,
                 py = h > 0 ? static_cast<double>(pointH_) / h : 1;
    const Insets in{insets_.left / px, insets_.top / py, insets_.right / px, insets_.bottom / py};
    design_ = fitDesign(w, h, options_.contentWidth, options_.contentHeight,
                        options_.keepAspect ? Fit::Uniform : Fit::Stretch, in);
    const DesignRect& v = design_;
    view_ = {
        v.x * px, v.y * py, v.w * px, v.h * py, static_cast<double>(pointW_), static_cast<double>(pointH_)};
    if (renderer_) renderer_->setDesignRect(design_);
    showAll_ = true;
}

void Window::setInsets(const Insets& points) {
    insets_ = points;
    // Laid out again at the next sync.
    outW_ = outH_ = 0;
}

bool Window::attachSurface() {
    SDL_Surface* s = SDL_GetWindowSurface(window_.get());
    if (!s) return false;
    const Uint32 f = s->format->format;
    // Drawn in the surface's own channel order (ARGB or ABGR); a window without alpha (XRGB,
    // XBGR) ignores the top byte.
    if (s->format->BytesPerPixel != 4 || !soft::drawable(f)) {
        SDL_SetError("the window surface is %s", SDL_GetPixelFormatName(f));
        return false;
    }
    layout(s->w, s->h);
    // The engine draws the whole surface, in its own channel order: the design where it lies,
    // its backdrop around it.
    if (!adoptFrame(Surface(SDL_CreateRGBSurfaceWithFormatFrom(s->pixels, s->w, s->h, 32, s->pitch, f))))
        return false;
    surface_ = s;
    return true;
}

bool Window::adoptFrame(Surface frame) {
    if (!frame) return false;
    RendererHandle frameRenderer(SDL_CreateSoftwareRenderer(frame.get()));
    if (!frameRenderer) return false;
    if (renderer_) renderer_->retarget(frameRenderer.get(), frame.get());
    frameRenderer_ = std::move(frameRenderer);
    frame_ = std::move(frame);
    return true;
}

bool Window::makeTextureFrame() {
    int w = 0, h = 0;
    if (!outputSize(w, h)) return false;
    layout(w, h);
    Texture texture(
        SDL_CreateTexture(sdl_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h));
    if (!texture) return false;
    // The frame covers its part of the window exactly: nothing to blend.
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_NONE);
    if (!adoptFrame(Surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888))))
        return false;
    frameTexture_ = std::move(texture);
    return true;
}

bool Window::attachCanvas() {
#if defined(__EMSCRIPTEN__)
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window_.get(), &w, &h);
    if (w <= 0 || h <= 0) {
        SDL_SetError("the canvas has no size");
        return false;
    }
    layout(w, h);
    // In the canvas's byte order (RGBA), so that rows go to it as they are.
    if (!adoptFrame(Surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888))))
        return false;
    canvasW_ = w;
    canvasH_ = h;
    return true;
#else
    SDL_SetError("there is no canvas here");
    return false;
#endif
}

void Window::show() {
    const std::vector<SDL_Rect>& drawn = renderer_->drawnRects();
#if defined(__EMSCRIPTEN__)
    if (present_ == Present::Canvas) {
        // The frame covers the whole canvas: the design where it lies, its backdrop around it.
        const SDL_Rect whole{0, 0, frame_->w, frame_->h};
        const std::vector<SDL_Rect> all(showAll_ ? 1 : 0, whole);
        for (const SDL_Rect& r : showAll_ ? all : drawn)
            peaPutCanvasRect(frame_->pixels, frame_->pitch, r.x, r.y, r.w, r.h, 0, 0);
        showAll_ = false;
        return;
    }
#endif
    if (present_ == Present::Surface) {
        if (showAll_) {
            SDL_UpdateWindowSurface(window_.get());
            showAll_ = false;
            return;
        }
        if (!drawn.empty())
            SDL_UpdateWindowSurfaceRects(window_.get(), drawn.data(), static_cast<int>(drawn.size()));
        return;
    }
    // Only the parts drawn go up to the texture; the window shows all of it.
    for (const SDL_Rect& r : drawn) {
        const auto* row = static_cast<const Uint8*>(frame_->pixels) +
                          static_cast<ptrdiff_t>(r.y) * frame_->pitch + static_cast<ptrdiff_t>(r.x) * 4;
        SDL_UpdateTexture(frameTexture_.get(), &r, row, frame_->pitch);
    }
    SDL_RenderCopy(sdl_.get(), frameTexture_.get(), nullptr, nullptr);
    SDL_RenderPresent(sdl_.get());
    showAll_ = false;
}

void Window::handle(const SDL_Event& e) {
    // The picture on screen may be gone: the next drawing must not be skipped as unchanged.
    if (e.type == SDL_WINDOWEVENT || e.type == SDL_RENDER_TARGETS_RESET ||
        e.type == SDL_RENDER_DEVICE_RESET) {
        renderer_->invalidate();
        showAll_ = true;
    }
    // SDL lets the window's surface go when the size changed (even to the same size); the one
    // it makes next may sit at the same address, so the event, not the pointer, says so.
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) surface_ = nullptr;
}

void Window::sync() {
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_.get(), &pw, &ph);
    switch (present_) {
    case Present::Surface: {
        // SDL makes the surface anew when the window's size changed; the old pixels are gone.
        SDL_Surface* s = SDL_GetWindowSurface(window_.get());
        if (s == surface_ && s && s->w == outW_ && s->h == outH_ && pw == pointW_ && ph == pointH_) return;
        surface_ = nullptr;
        if (!s || !attachSurface()) {
            // Nothing to draw into until the window has a surface again.
            renderer_->invalidate();
            return;
        }
        break;
    }
    case Present::Canvas:
        SDL_GetWindowSizeInPixels(window_.get(), &w, &h);
        if (w == canvasW_ && h == canvasH_ && pw == pointW_ && ph == pointH_) return;
        // A frame that cannot be remade keeps the old one.
        if (!attachCanvas()) layout(canvasW_, canvasH_);
        showAll_ = true;
        break;
    case Present::Texture:
        if (!outputSize(w, h) || (w == outW_ && h == outH_ && pw == pointW_ && ph == pointH_)) return;
        // A frame that cannot be remade keeps the old one, shown in the new view.
        if (!makeTextureFrame()) layout(w, h);
        break;
    case Present::Gpu:
        if (!outputSize(w, h) || (w == outW_ && h == outH_ && pw == pointW_ && ph == pointH_)) return;
        layout(w, h);
        break;
    }
    renderer_->invalidate();
}

void Window::noteGeometry() {
    const Uint32 flags = SDL_GetWindowFlags(window_.get());
    if (coversDisplay_ || (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)))
        return;
    SDL_GetWindowPosition(window_.get(), &normal_.x, &normal_.y);
    SDL_GetWindowSize(window_.get(), &normal_.width, &normal_.height);
    // An X11 window manager puts its frame's corner where a window asks to open, and the window
    // inside it by the decorations: the frame's corner is kept, or every start would move the
    // window down by its title bar.
    const char* driver = SDL_GetCurrentVideoDriver();
    int top = 0, left = 0;
    if (driver && std::string(driver) == "x11" &&
        SDL_GetWindowBordersSize(window_.get(), &top, &left, nullptr, nullptr) == 0) {
        normal_.x -= left;
        normal_.y -= top;
    }
}

WindowPlacement Window::placement() const {
    WindowPlacement p = normal_;
    p.fullscreen = fullscreen();
    return p;
}

bool Window::fullscreen() const {
    return coversDisplay_ || (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::toggleFullscreen() {
#if defined(__EMSCRIPTEN__)
    // The page goes full screen itself (its button and F11), the page and not only the canvas.
#else
    SDL_Window* w = window_.get();
    if (coversDisplay_) {
        // Back to the place and size it had.
        coversDisplay_ = false;
        SDL_SetWindowBordered(w, SDL_TRUE);
        SDL_SetWindowSize(w, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(w, windowed_.x, windowed_.y);
        return;
    }
    if (fullscreen()) {
        SDL_SetWindowFullscreen(w, 0);
        return;
    }
    if (windowManaged(w)) {
        SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    // No window manager: the window itself goes over the whole display, borderless.
    SDL_Rect display{0, 0, 0, 0};
    const int index = std::max(0, SDL_GetWindowDisplayIndex(w));
    if (SDL_GetDisplayBounds(index, &display) != 0 || display.w <= 0 || display.h <= 0) return;
    SDL_GetWindowPosition(w, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(w, &windowed_.w, &windowed_.h);
    coversDisplay_ = true;
    SDL_SetWindowBordered(w, SDL_FALSE);
    SDL_SetWindowPosition(w, display.x, display.y);
    SDL_SetWindowSize(w, display.w, display.h);
#endif
}

WindowLoop::WindowLoop(Runtime& runtime, Window& window, InputMapper& input, LoopOptions options)
    : runtime_(runtime), window_(window), input_(input), options_(std::move(options)),
      freq_(static_cast<double>(SDL_GetPerformanceFrequency())),
      arrow_(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW)),
      busyCursor_(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT)), next_(nowMs()) {}

WindowLoop::~WindowLoop() = default;

double WindowLoop::nowMs() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) * 1000.0 / freq_;
}

double WindowLoop::msToNextFrame() const {
    if (!running_) return 0;
    if (suspended_) return kSuspendedPollMs;
    if (resting_) return kRestingPollMs;
    return std::max(0.0, next_ - nowMs());
}

void WindowLoop::setSuspended(bool on) {
    if (on == suspended_) return;
    suspended_ = on;
    if (on) {
        runtime_.applicationSuspend();
    } else {
        runtime_.applicationResume();
        next_ = nowMs();
    }
}

void WindowLoop::handle(const SDL_Event& e) {
    window_.handle(e);
    if (e.type == SDL_WINDOWEVENT &&
        (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
        window_.noteGeometry();
    // A window without the focus holds the game as a covered screen does; its return lets go.
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) runtime_.suspend("focus");
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) runtime_.resume("focus");
    // The view follows the window before a touch is mapped through it.
    if (e.type == SDL_WINDOWEVENT || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN)
        window_.sync();
    if (input_.handle(e, window_.view())) return;
    switch (e.type) {
    case SDL_QUIT:
        running_ = false;
        break;
    case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) window_.toggleFullscreen();
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) running_ = false;
        // Out of sight, the game and its sound hold as under any other cover.
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
            runtime_.suspend("minimised");
            setSuspended(true);
        }
        if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
            setSuspended(false);
            runtime_.resume("minimised");
        }
        if (e.window.event == SDL_WINDOWEVENT_HIDDEN) runtime_.suspend("hidden");
        if (e.window.event == SDL_WINDOWEVENT_SHOWN) runtime_.resume("hidden");
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        setSuspended(true);
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        setSuspended(false);
        break;
    default:
        break;
    }
}

void WindowLoop::showBusyCursor() {
    // The system busy indicator is the wait cursor on the desktop.
    const bool busy = runtime_.platform().busyIndicator();
    if (busy != busyShown_ && arrow_ && busyCursor_) {
        SDL_SetCursor(busy ? busyCursor_.get() : arrow_.get());
        busyShown_ = busy;
    }
}

bool WindowLoop::step() {
    if (!running_) return false;
    SDL_Event e;
    bool events = false;
    while (SDL_PollEvent(&e)) {
        handle(e);
        events = true;
    }
    if (!running_ || suspended_) return running_;
    if (resting_) {
        // Something outside the events (the page's own code) may have let the game go on, or
        // changed what it shows: a drawing of an unchanged tree costs a walk of it.
        if (!events && runtime_.standingStill()) {
            const std::uint64_t before = window_.renderer().framesDrawn();
            runtime_.draw();
            if (window_.renderer().framesDrawn() == before) return true;
            drawnBefore_ = window_.renderer().framesDrawn();
        }
        // Woken: the frames due start now, the time at rest is let go.
        resting_ = false;
        quietDraws_ = 0;
        next_ = nowMs();
    }
    window_.sync();

    const double t = nowMs();
    if (t < next_) return true;
    int steps = 0;
    while (t >= next_ && steps < kMaxCatchUp && running_) {
        if (options_.beforeFrame) options_.beforeFrame(runtime_.now());
        runtime_.frame();
        ++frames_;
        ++steps;
        next_ += runtime_.frameMs();
        if (options_.frames > 0 && frames_ >= options_.frames) running_ = false;
    }
    if (t >= next_) next_ = t + runtime_.frameMs();
    // One picture per displayed frame, however many steps it took to catch up.
    runtime_.draw();
    if (options_.afterDraw) options_.afterDraw(nowMs());
    showBusyCursor();
    const std::uint64_t drawn = window_.renderer().framesDrawn();
    quietDraws_ = drawn == drawnBefore_ ? quietDraws_ + 1 : 0;
    drawnBefore_ = drawn;
    resting_ = options_.mayRest && options_.frames <= 0 && quietDraws_ >= kQuietDrawsToRest &&
               runtime_.standingStill();
    return running_;
}

#if defined(__EMSCRIPTEN__)
namespace {

void pageStep(void* p) {
    auto* loop = static_cast<WindowLoop*>(p);
    if (!loop->step()) {
        emscripten_cancel_main_loop();
        return;
    }
    if (loop->resting()) {
        // No animation frames while nothing moves: the page's input, or a look now and then.
        emscripten_pause_main_loop();
        peaWakeLater(static_cast<int>(WindowLoop::kRestingPollMs));
    }
}

} // namespace

void runInPage(WindowLoop& loop) {
    emscripten_set_main_loop_arg(&pageStep, &loop, 0, 1);
}
#endif

long runWindowed(Runtime& runtime, Window& window, InputMapper& input, const LoopOptions& options) {
    WindowLoop loop(runtime, window, input, options);
    while (loop.step()) {
        if (loop.resting()) {
            // Nothing to run until an event comes.
            SDL_WaitEventTimeout(nullptr, static_cast<int>(WindowLoop::kRestingPollMs));
            continue;
        }
        // Whole milliseconds waiting for events, the rest of the wait asleep: no polling.
        const double wait = loop.msToNextFrame();
        if (wait >= 1 && SDL_WaitEventTimeout(nullptr, static_cast<int>(wait)) == 1) continue;
        const double rest = loop.msToNextFrame();
        if (rest > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(rest));
    }
    return loop.frames();
}

} // namespace engine::platform

#include "engine/platform/Window.hpp"

#include "engine/Console.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace engine::platform {

namespace {

// The OpenGL renderer string of the current context ("llvmpipe (LLVM 15.0.6, 256 bits)"), or
// nothing when SDL draws without OpenGL.
std::string glRendererString() {
    if (!SDL_GL_GetCurrentContext()) return {};
    using GetString = const unsigned char*(SDLCALL*)(unsigned int);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* s = getString ? getString(kGlRenderer) : nullptr;
    return s ? reinterpret_cast<const char*>(s) : "";
}

bool isSoftwareRasterizer(const std::string& gl) {
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (gl.find(name) != std::string::npos) return true;
    return false;
}

} // namespace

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
    std::unique_ptr<Window> w(new Window());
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
    w->sdl_.reset(SDL_CreateRenderer(w->window_.get(), -1, SDL_RENDERER_ACCELERATED));
    const bool accelerated = w->sdl_ != nullptr;
    if (!w->sdl_) w->sdl_.reset(SDL_CreateRenderer(w->window_.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!w->sdl_) {
        console::print(std::string("NO RENDERER: ") + SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(w->sdl_.get(), &info);
    w->rendererName_ = info.name ? info.name : "";
    const std::string gl = glRendererString();
    if (!gl.empty()) w->rendererName_ += ", " + gl;
    const bool gpu = o.drawPath == DrawPath::Gpu ||
                     (o.drawPath == DrawPath::Auto && accelerated && !isSoftwareRasterizer(gl));
    if (!gpu && !w->makeSoftwareFrame()) {
        console::print(std::string("NO SOFTWARE FRAME: ") + SDL_GetError() + " (drawing through SDL)");
        w->frameTexture_.reset();
    }
    if (w->drawsInSoftware()) {
        w->renderer_ =
            std::make_unique<SdlRenderer>(w->frameRenderer_.get(), w->frame_.get(), std::move(resourceDir),
                                          std::move(fonts), o.contentWidth, o.contentHeight);
        Window* self = w.get();
        w->renderer_->afterPresent = [self] {
            SDL_UpdateTexture(self->frameTexture_.get(), nullptr, self->frame_->pixels, self->frame_->pitch);
            SDL_RenderCopy(self->sdl_.get(), self->frameTexture_.get(), nullptr, nullptr);
            SDL_RenderPresent(self->sdl_.get());
        };
    } else {
        w->renderer_ = std::make_unique<SdlRenderer>(w->sdl_.get(), nullptr, std::move(resourceDir),
                                                     std::move(fonts), o.contentWidth, o.contentHeight);
    }
    if (error) *error = WindowError::None;
    return w;
}

bool Window::makeSoftwareFrame() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(sdl_.get(), &w, &h) != 0 || w <= 0 || h <= 0) return false;
    Surface frame(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!frame) return false;
    RendererHandle frameRenderer(SDL_CreateSoftwareRenderer(frame.get()));
    Texture texture(
        SDL_CreateTexture(sdl_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h));
    if (!frameRenderer || !texture) return false;
    // The frame covers the window exactly: nothing to blend.
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_NONE);
    if (renderer_) renderer_->retarget(frameRenderer.get(), frame.get());
    frameTexture_ = std::move(texture);
    frameRenderer_ = std::move(frameRenderer);
    frame_ = std::move(frame);
    return true;
}

void Window::resized() {
    if (!drawsInSoftware()) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl_.get(), &w, &h);
    // A frame that cannot be remade keeps the old one, stretched to the window.
    if (w != frame_->w || h != frame_->h) makeSoftwareFrame();
}

void Window::noteGeometry() {
    const Uint32 flags = SDL_GetWindowFlags(window_.get());
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) return;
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
    return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::toggleFullscreen() {
    SDL_SetWindowFullscreen(window_.get(), fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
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
    // The picture on screen may be gone: the next drawing must not be skipped as unchanged.
    if (e.type == SDL_WINDOWEVENT || e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET)
        window_.renderer().invalidate();
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) window_.resized();
    if (e.type == SDL_WINDOWEVENT &&
        (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
        window_.noteGeometry();
    // A window without the focus holds the game as a covered screen does; its return lets go.
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) runtime_.suspend("focus");
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) runtime_.resume("focus");
    int ww = 0, wh = 0;
    window_.size(ww, wh);
    if (input_.handle(e, ww, wh)) return;
    switch (e.type) {
    case SDL_QUIT:
        running_ = false;
        break;
    case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) window_.toggleFullscreen();
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) running_ = false;
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) setSuspended(true);
        if (e.window.event == SDL_WINDOWEVENT_RESTORED) setSuspended(false);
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
    while (SDL_PollEvent(&e))
        handle(e);
    if (!running_ || suspended_) return running_;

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
    showBusyCursor();
    return running_;
}

long runWindowed(Runtime& runtime, Window& window, InputMapper& input, const LoopOptions& options) {
    WindowLoop loop(runtime, window, input, options);
    while (loop.step()) {
        const double wait = loop.msToNextFrame();
        if (wait > 2) SDL_Delay(static_cast<Uint32>(wait - 1));
    }
    return loop.frames();
}

} // namespace engine::platform

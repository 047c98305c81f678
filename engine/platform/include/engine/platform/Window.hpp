#pragma once
// The desktop window and its loop.
//
// The window is portrait, resizable and high-DPI aware. The design space keeps its proportions:
// it is shown as large as the window (less its insets) allows, centred, with the scene's
// backdrop carried on to the window's edges (fitDesign, SdlRenderer), or, with keepAspect off,
// stretched to fill the window on each axis. F11
// toggles full screen (on the desktop's resolution). The picture and the touch mapping follow
// the window's real size, read from SDL after every batch of events, so they agree with or
// without a window manager. Closing the window ends the loop. The loop runs the runtime's
// fixed step at its frame rate against the wall clock: when the machine falls behind it runs
// at most a few steps to catch up and then lets the rest go, so a stall never turns into a
// burst of fast play. It draws once per displayed frame, after the steps that frame needed,
// and sleeps until the next frame is due (waking for events).

#include "engine/Geometry.hpp"
#include "engine/Runtime.hpp"
#include "engine/platform/FontLibrary.hpp"
#include "engine/platform/InputMapper.hpp"
#include "engine/platform/SdlHandles.hpp"
#include "engine/platform/SdlRenderer.hpp"
#include "engine/platform/WindowPlacement.hpp"

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::platform {

// How the window draws. Auto: through the GPU when SDL's accelerated renderer runs on one;
// when there is none, or its OpenGL renderer is a software rasterizer (llvmpipe, softpipe,
// swrast; in the browser, WebGL's unmasked renderer, such as SwiftShader), the engine's own
// software path draws the frame and the window only shows it.
enum class DrawPath { Auto, Gpu, Software };

struct WindowOptions {
    std::string title;
    // 0: chosen from the desktop (most of its height, the design space's proportions).
    int width = 0, height = 0;
    // The design space (the runtime's content size); required.
    double contentWidth = 0, contentHeight = 0;
    DrawPath drawPath = DrawPath::Auto;
    // Keep the design space's proportions, the scene's backdrop filling the rest (barColor
    // where no backdrop reaches); off: stretch it over the whole window, each axis by its own
    // factor.
    bool keepAspect = true;
    Color barColor{0, 0, 0, 1};
    // The window's icon (a PNG); none when empty.
    std::filesystem::path icon;
    // The window's class (X11's WM_CLASS, Wayland's app id), which desktops match against the
    // desktop entry; SDL's default (the executable's name) when empty.
    std::string windowClass;
    // Where to open (brought onto the screens as they are now); replaces width and height.
    std::optional<WindowPlacement> placement;
    // Whether SDL's offscreen and dummy video drivers will do. Without a display SDL may settle
    // for one of them, and the game would play where nobody sees it.
    bool allowInvisibleDriver = false;
};

// Why a window could not be opened.
enum class WindowError {
    None,
    NoDisplay, // SDL's only video driver would show nothing (see allowInvisibleDriver)
    Failed,    // video, the window or its renderer could not be made
};

class Window {
public:
    // How a frame reaches the window: SDL's renderer draws it (GPU); the engine draws it into
    // memory shown as one texture through SDL's renderer (Texture); the engine draws it
    // straight into the window's own surface, shown without OpenGL (Surface: X shared memory
    // on X11); in the browser, the engine draws into a frame of its own in the canvas's byte
    // order and puts what changed on the page's 2D canvas (Canvas: putImageData).
    enum class Present { Gpu, Texture, Surface, Canvas };

    // Opens the window, or returns nullptr after a console line (and says why in `error`).
    static std::unique_ptr<Window> open(const WindowOptions& options, std::filesystem::path resourceDir,
                                        std::shared_ptr<FontLibrary> fonts, WindowError* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SdlRenderer& renderer() { return *renderer_; }
    SDL_Window* sdl() const { return window_.get(); }
    Present present() const { return present_; }
    // Whether frames are drawn by the engine's software path.
    bool drawsInSoftware() const { return present_ != Present::Gpu; }
    // SDL's renderer and, for OpenGL, the GL renderer string ("opengl, llvmpipe (LLVM 15.0.6,
    // 256 bits)"); "window surface" when frames go straight to it.
    const std::string& rendererName() const { return rendererName_; }
    // Takes a window event: a picture that may be gone is drawn and shown again in full.
    void handle(const SDL_Event& e);
    // Brings the picture and the touch mapping to the window's real size (and to a window
    // surface SDL made anew); does nothing when nothing changed.
    void sync();
    void toggleFullscreen();
    bool fullscreen() const;
    // Where the window is, to open it there next time (see WindowPlacement).
    WindowPlacement placement() const;
    // Takes note of the window's place and size when it is a plain window (after it moved or
    // was resized), so that a full-screen window still reports where it came from.
    void noteGeometry();
    // The size in points (what mouse coordinates refer to).
    void size(int& w, int& h) const { SDL_GetWindowSize(window_.get(), &w, &h); }
    // Where the design space is shown, in points.
    const ViewInWindow& view() const { return view_; }
    // The same in the output's pixels.
    const DesignRect& designPixels() const { return design_; }
    // Parts of the window, in points, where nothing to touch may go (a phone's notch and rounded
    // corners, as the page reports them); the design keeps inside the rest from the next sync.
    void setInsets(const Insets& points);

private:
    explicit Window(const WindowOptions& o);
    // The output's size in pixels.
    bool outputSize(int& w, int& h) const;
    // Works out the view for an output of w x h pixels.
    void layout(int w, int h);
    // The engine's frame for the current view: the window surface's pixels, or a frame and
    // the texture that shows it.
    bool attachSurface();
    bool makeTextureFrame();
    // Draws into `frame` from now on, through a software renderer of its own.
    bool adoptFrame(Surface frame);
    bool attachCanvas();
    void show();

    WindowOptions options_;
    // Torn down in reverse: the renderer's pictures, the software frame, the SDL renderer,
    // the window, the video.
    Subsystem video_;
    // Game controllers are optional: a failure here leaves the window without them.
    Subsystem controllers_{SDL_INIT_GAMECONTROLLER};
    WindowHandle window_;
    WindowPlacement normal_;
    RendererHandle sdl_;
    std::string rendererName_;
    Present present_ = Present::Gpu;
    SDL_Surface* surface_ = nullptr; // the window's own surface (SDL owns it)
    Surface frame_;                  // the view's pixels (inside the window surface, or its own)
    RendererHandle frameRenderer_;
    Texture frameTexture_;
    std::unique_ptr<SdlRenderer> renderer_;
    int outW_ = 0, outH_ = 0, pointW_ = 0, pointH_ = 0;
    int canvasW_ = 0, canvasH_ = 0;
    DesignRect design_;
    Insets insets_;
    ViewInWindow view_;
    bool showAll_ = true;
    // Full screen without a window manager: the window covers the display, and goes back here.
    bool coversDisplay_ = false;
    SDL_Rect windowed_{0, 0, 0, 0};
};

// Whether an OpenGL or WebGL renderer string names a software rasterizer (llvmpipe, SwiftShader
// under ANGLE...), which draws slower than the engine's own software path.
bool isSoftwareRasterizer(const std::string& renderer);

// Whether a window manager looks after the window. Full screen is a window manager's state: on
// a bare X server SDL's request changes SDL's idea of the window's size but not the window, so
// there the window covers the display itself.
bool windowManaged(SDL_Window* window);

struct LoopOptions {
    long frames = 0; // stop after this many frames; 0: until the window is closed
    // Runs before every frame with the frame's start time (scripted input).
    std::function<void(double nowMs)> beforeFrame;
    // Runs after every drawing with the wall-clock time in ms (frame pacing measurements).
    std::function<void(double wallMs)> afterDraw;
    // Whether the loop may rest while the game stands still (see WindowLoop). Off for runs
    // that must see every frame: input scripted on the game clock waits for frames to come
    // due, and a frame count for frames to run. A frame count turns it off by itself.
    bool mayRest = true;
};

// The window's frame loop as a step, so that whoever owns the loop drives it: the desktop's
// runWindowed below, a browser's animation callback, a phone's. Each step() takes the window's
// events, runs the frames that are due on the wall clock (at most a few to catch up, then the
// lost time is let go, so a stall never turns into a burst of fast play) and draws once if it
// ran any. The runtime's renderer must be the window's.
//
// Unless told not to (LoopOptions::mayRest), the loop rests while the game stands still under
// a hold (Runtime::standingStill: a pause popup, an interstitial, a window without focus, once
// their own movements are over) and its last drawings showed nothing new: it runs no frames
// and draws nothing until an event comes (a tap, a key, the focus coming back), and the time
// spent resting is let go as a suspension's is.
class WindowLoop {
public:
    WindowLoop(Runtime& runtime, Window& window, InputMapper& input, LoopOptions options = {});
    ~WindowLoop();
    WindowLoop(const WindowLoop&) = delete;
    WindowLoop& operator=(const WindowLoop&) = delete;

    // One pass; false once the loop is over (the window closed, or the frame count reached).
    bool step();
    bool running() const { return running_; }
    // Whether the loop rests (see above): until an event comes, step() runs no frames.
    bool resting() const { return resting_; }
    // Wall-clock ms until the next frame is due (0 when one is due now); a long wait while the
    // application is suspended.
    double msToNextFrame() const;
    long frames() const { return frames_; }

    // A few steps of catch-up at most; beyond that the lost time is let go.
    static constexpr int kMaxCatchUp = 3;
    // How often a suspended application looks at its events.
    static constexpr double kSuspendedPollMs = 20;
    // Drawings in a row that showed nothing new before the loop rests.
    static constexpr int kQuietDrawsToRest = 3;
    // How long a resting loop waits for an event at a time.
    static constexpr double kRestingPollMs = 250;

private:
    void handle(const SDL_Event& e);
    void setSuspended(bool on);
    double nowMs() const;
    void showBusyCursor();

    Runtime& runtime_;
    Window& window_;
    InputMapper& input_;
    LoopOptions options_;
    double freq_;
    Cursor arrow_, busyCursor_;
    bool busyShown_ = false;
    long frames_ = 0;
    bool running_ = true, suspended_ = false, resting_ = false;
    int quietDraws_ = 0;
    std::uint64_t drawnBefore_ = 0;
    double next_;
};

#if defined(__EMSCRIPTEN__)
// Hands the loop to the browser's animation frames (each runs one step) and does not return:
// the caller's stack stays as it is. A resting loop takes no animation frames at all; it wakes
// at the page's first input event and looks at the game every kRestingPollMs meanwhile.
void runInPage(WindowLoop& loop);
#endif

// Runs frames until the window is closed (or the frame count is reached), sleeping between
// them until the next is due; an event wakes it early. The runtime's renderer must be the
// window's. Returns the number of frames run.
long runWindowed(Runtime& runtime, Window& window, InputMapper& input, const LoopOptions& options = {});

} // namespace engine::platform

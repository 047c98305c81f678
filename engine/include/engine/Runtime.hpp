#pragma once
// The runtime: owns the engine's services and runs one fixed step at a time.
//
// Game loop pattern with a fixed step: frame() updates the game, advancing the clock by
// 1000/fps ms, and then, in this order:
//   1. delivers queued input (touches, then taps),
//   2. fires due timers and advances the audio clock,
//   3. advances tweens (completions run here),
//   4. steps physics (collision reports are delivered after the world has stepped), then the
//      frame hooks,
//   5. dispatches the per-frame tick "enterFrame" on the bus,
//   6. carries out scene changes and advances the running transition.
// Drawing is apart from the update: draw() renders the stage with the attached renderer. The
// window loop draws once per displayed frame (never for catch-up steps); headless runs draw
// only the frames they write out. No step of the update reads what was drawn, so a game runs
// the same however often it is drawn.
// A scene change asked for at any step stops the scene being left at once: the tweens and
// timers carrying its tags are paused, and "sceneLeaving" (field "tag") is dispatched for each
// tag so that listeners registered under it go too.
// Suspension: the game can be made to stand still under something that covers it (a pause
// popup, an interstitial, a window that lost focus). Each cover takes a hold by its reason;
// while any hold is on, the current scene stands still: the tweens and timers carrying its tags
// do not advance (holds are apart from the game's own pauses, so a tag the game froze stays
// frozen when the holds go), the physics world is paused (and resumed only if the suspension
// paused it), and "suspension" (field "active") is dispatched when the state flips. A scene
// entered while suspended stands still too. Input, untagged tweens and timers, the overlay and
// the scene changes go on, so whatever covers the game keeps working. A hold of scope Scene
// (a popup of the scene) ends by itself when a change away from the scene is asked for.
// Sound is part of the suspension: a hold of scope Game (an interstitial, a window without
// focus or minimised, a hidden page) holds the whole audio output; while only holds of scope
// Scene are on (a pause popup), the scene's sound channels that were busy when it took hold
// are paused, and the others (music) play on. Either way every sound goes on from where it
// was when the last hold goes.
// There is no wall clock inside: the windowed loop calls frame() at the frame rate, tests
// and tools call it directly.

#include "engine/AdNetwork.hpp"
#include "engine/Audio.hpp"
#include "engine/Display.hpp"
#include "engine/EventBus.hpp"
#include "engine/Input.hpp"
#include "engine/Physics.hpp"
#include "engine/Platform.hpp"
#include "engine/Random.hpp"
#include "engine/Renderer.hpp"
#include "engine/Scene.hpp"
#include "engine/Timer.hpp"
#include "engine/Tween.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class HoldScope { Scene, Game };

struct RuntimeConfig {
    PlatformConfig platform;
    // The design space and the frame rate come from the game's configuration. A frame rate
    // that is not positive steps at kFallbackFps.
    double contentWidth = 0, contentHeight = 0;
    int fps = 0;
    std::unique_ptr<Audio> audio; // a recording backend when none is given
};

class Runtime {
public:
    static constexpr int kFallbackFps = 30;
    explicit Runtime(RuntimeConfig cfg);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    const GroupRef& stage() const { return stage_; }
    EventBus& bus() { return bus_; }
    Display& display() { return display_; }
    TweenManager& tweens() { return tweens_; }
    TimerManager& timers() { return timers_; }
    Input& input() { return input_; }
    SceneManager& scenes() { return scenes_; }
    Platform& platform() { return platform_; }
    Audio& audio() { return *audio_; }
    Random& random() { return random_; }
    Physics& physics() { return physics_; }
    AdNetworks& ads() { return ads_; }

    // A group above every scene (ads, system overlays): made on first use, it stays the
    // stage's top child while scenes come and go.
    const GroupRef& overlay();

    double contentWidth() const { return contentWidth_; }
    double contentHeight() const { return contentHeight_; }
    int fps() const { return fps_; }
    double frameMs() const { return 1000.0 / fps_; }
    // Time since the start, in ms, on the frame clock.
    double now() const { return static_cast<double>(frameCount_) * frameMs(); }
    std::uint64_t frameCount() const { return frameCount_; }

    // One update step (see above); draws nothing.
    void frame();
    // Runs frames until the frame clock has advanced by at least ms.
    void advance(double ms);
    // Draws the stage as it stands, when a renderer is attached.
    void draw();

    void setRenderer(Renderer* r) { renderer_ = r; }
    Renderer* renderer() const { return renderer_; }
    // Work run at step 4 of every frame, after physics; returns an id for removal.
    int addFrameHook(std::function<void(double dtMs)> hook);
    void removeFrameHook(int id);

    // Suspension (see above). Taking a hold twice by one reason is one hold.
    void suspend(const std::string& reason, HoldScope scope = HoldScope::Game);
    void resume(const std::string& reason);
    bool suspended() const { return !holds_.empty(); }
    bool isHeld(const std::string& reason) const;
    // Whether tag is one of the tags standing still (per-frame work under it should skip).
    bool isTagSuspended(const std::string& tag) const;
    // The channels the scene's own sounds play on, which a hold of scope Scene pauses (all of
    // them unless set).
    void setSceneSoundChannels(int first, int last);

    // Application events, dispatched on the bus as "system" with a "type" field
    // ("applicationStart", "applicationSuspend", "applicationResume").
    void applicationStart();
    void applicationSuspend();
    void applicationResume();

private:
    struct Hold {
        std::string reason;
        HoldScope scope;
    };
    void systemEvent(const char* type);
    void holdScene(const std::vector<std::string>& tags);
    void releaseScene();
    void dropSceneHolds();
    void suspensionChanged();
    // Brings the audio's holding in line with the holds.
    void holdSound();
    std::vector<Hold> holds_;
    int sceneSoundFirst_ = 1, sceneSoundLast_ = Audio::kChannels;
    bool soundHeld_ = false;
    std::vector<int> soundPaused_; // the channels the holds paused
    std::vector<std::string> heldTags_;
    bool physicsPausedBySuspend_ = false;
    double contentWidth_, contentHeight_;
    int fps_;
    GroupRef stage_;
    EventBus bus_;
    Display display_;
    TweenManager tweens_;
    TimerManager timers_;
    Input input_;
    SceneManager scenes_;
    Platform platform_;
    std::unique_ptr<Audio> audio_;
    Random random_;
    Physics physics_;
    bool physicsPausedByLeave_ = false;
    Renderer* renderer_ = nullptr;
    std::vector<std::pair<int, std::function<void(double)>>> hooks_;
    int nextHook_ = 1;
    std::uint64_t frameCount_ = 0;
    GroupRef overlay_;
    AdNetworks ads_; // last: gone before the services its networks use
};

} // namespace engine

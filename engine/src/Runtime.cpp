/*
 * Drives the services one frame at a time and stops or restarts the running scene. Two mechanisms
 * stop it: the scene manager's callbacks pause and resume the tags of a scene being left or
 * returned to, while suspend() and resume() keep a list of named holds and hold the current
 * scene's tags until the last one goes. Both can pause the one physics world, so two flags record
 * which of them did it and therefore which may resume it.
 */
#include "engine/Runtime.hpp"

#include <algorithm>

namespace engine {

Runtime::Runtime(RuntimeConfig cfg)
    : contentWidth_(cfg.contentWidth), contentHeight_(cfg.contentHeight),
      fps_(cfg.fps > 0 ? cfg.fps : kFallbackFps), stage_(std::make_shared<Group>()),
      display_(cfg.platform.resourceDir), input_(*stage_, bus_), scenes_(*stage_, input_, cfg.contentWidth),
      platform_(cfg.platform),
      audio_(cfg.audio ? std::move(cfg.audio) : std::make_unique<RecordingAudio>(/*keepRecord=*/false)),
      physics_(bus_) {
    stage_->name = "stage";
    scenes_.resourcesReady = [this](const std::string& name) { return platform_.sceneResourcesReady(name); };
    scenes_.onLeave = [this](const std::vector<std::string>& tags) {
        // This may end the suspension and resume physics, in which case the last step of this
        // callback pauses it again. If a Game hold remains, the suspension's flag is still set and
        // is handed over below.
        dropSceneHolds();
        // A world the suspension paused now stays paused on account of the change.
        if (physicsPausedBySuspend_) {
            physicsPausedBySuspend_ = false;
            if (physics_.isStarted() && physics_.isPaused()) physicsPausedByLeave_ = true;
        }
        for (const auto& tag : tags) {
            tweens_.pauseTag(tag);
            timers_.pauseTag(tag);
            bus_.dispatchEvent(Event{"sceneLeaving", {{"tag", tag}}});
        }
        // The world belongs to the scene being left: no contact of its bodies may report into
        // it while the change runs. A scene that wants physics starts (and so resumes) it.
        if (physics_.isStarted() && !physics_.isPaused()) {
            physics_.pause();
            physicsPausedByLeave_ = true;
        }
    };
    scenes_.onReturn = [this](const std::vector<std::string>& tags) {
        for (const auto& tag : tags) {
            tweens_.resumeTag(tag);
            timers_.resumeTag(tag);
        }
        // Only a pause made by leaving is undone. If a hold is still active, onEnter follows
        // directly in SceneManager::start() and pauses the world again on the suspension's
        // account.
        if (physicsPausedByLeave_ && physics_.isStarted()) physics_.resume();
        physicsPausedByLeave_ = false;
    };
    scenes_.onEnter = [this](const std::vector<std::string>& tags) {
        if (!suspended()) return;
        // A hold that outlived the change still names the old scene's tags, so they are let go
        // before the new scene's are held.
        releaseScene();
        holdScene(tags);
    };
}

Runtime::~Runtime() {
    // Tear the tree down first so that nothing outlives the services it names.
    tweens_.cancelAll();
    timers_.cancelAll();
    physics_.stop();
    stage_->removeSelf();
}

// The group is made on first use and again once it has been removed. The scene manager must be
// told of each new one, or scenes inserted later would cover it.
const GroupRef& Runtime::overlay() {
    if (!overlay_ || overlay_->isRemoved()) {
        overlay_ = std::make_shared<Group>();
        overlay_->name = "overlay";
        stage_->insert(overlay_);
        scenes_.setTopLayer(overlay_);
    }
    return overlay_;
}

// The order matters: a tween started by a timer moves in the same frame, and a scene change
// requested by any earlier step can begin in this one because scenes come last.
void Runtime::frame() {
    const double dt = frameMs();
    ++frameCount_;
    input_.deliverQueued();
    timers_.advance(dt);
    audio_->advance(dt);
    tweens_.advance(dt);
    physics_.step(dt);
    const auto hooks = hooks_; // a hook may remove itself
    for (const auto& h : hooks)
        h.second(dt);
    bus_.dispatchEvent(Event{"enterFrame", {{"time", now()}}});
    scenes_.advance(dt);
}

void Runtime::draw() {
    if (renderer_) renderer_->render(*stage_);
}

void Runtime::advance(double ms) {
    // The small slack keeps rounding from adding a frame. A partly covered frame runs whole: at 30
    // fps, advance(50) runs two frames, about 66.7 ms.
    const double end = now() + ms - 1e-6;
    while (now() < end)
        frame();
}

int Runtime::addFrameHook(std::function<void(double)> hook) {
    hooks_.emplace_back(nextHook_, std::move(hook));
    return nextHook_++;
}

// A hook removed during a frame is still called in that frame, since frame() walks a copy.
void Runtime::removeFrameHook(int id) {
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [&](const auto& h) { return h.first == id; }),
                 hooks_.end());
}

bool Runtime::isHeld(const std::string& reason) const {
    return std::any_of(holds_.begin(), holds_.end(), [&](const Hold& h) { return h.reason == reason; });
}

bool Runtime::isTagSuspended(const std::string& tag) const {
    return std::find(heldTags_.begin(), heldTags_.end(), tag) != heldTags_.end();
}

// A reason counts once: a second call with the same reason changes nothing, not even the scope.
void Runtime::suspend(const std::string& reason, HoldScope scope) {
    if (isHeld(reason)) return;
    holds_.push_back(Hold{reason, scope});
    // Runs before the early return because a Game hold joining a Scene hold must still stop the
    // whole output.
    holdSound();
    if (holds_.size() > 1) return;
    if (const Scene* scene = scenes_.currentScene()) holdScene(scene->tags);
    suspensionChanged();
}

void Runtime::resume(const std::string& reason) {
    if (!isHeld(reason)) return;
    holds_.erase(
        std::remove_if(holds_.begin(), holds_.end(), [&](const Hold& h) { return h.reason == reason; }),
        holds_.end());
    holdSound();
    if (!holds_.empty()) return;
    releaseScene();
    suspensionChanged();
}

void Runtime::dropSceneHolds() {
    if (holds_.empty()) return;
    holds_.erase(std::remove_if(holds_.begin(), holds_.end(),
                                [](const Hold& h) { return h.scope == HoldScope::Scene; }),
                 holds_.end());
    holdSound();
    if (!holds_.empty()) return;
    releaseScene();
    suspensionChanged();
}

void Runtime::holdScene(const std::vector<std::string>& tags) {
    for (const auto& tag : tags) {
        tweens_.holdTag(tag);
        timers_.holdTag(tag);
        // Remembered so that the release reaches these same tags even after the current scene has
        // changed.
        heldTags_.push_back(tag);
    }
    // A world that something else paused is not flagged, so releaseScene() leaves it paused.
    if (physics_.isStarted() && !physics_.isPaused()) {
        physics_.pause();
        physicsPausedBySuspend_ = true;
    }
}

void Runtime::releaseScene() {
    for (const auto& tag : heldTags_) {
        tweens_.releaseTag(tag);
        timers_.releaseTag(tag);
    }
    heldTags_.clear();
    if (physicsPausedBySuspend_ && physics_.isStarted() && physics_.isPaused()) physics_.resume();
    physicsPausedBySuspend_ = false;
}

void Runtime::setSceneSoundChannels(int first, int last) {
    sceneSoundFirst_ = std::clamp(first, 1, Audio::kChannels);
    // The last channel is clamped against the first, so the range is never empty: a last below
    // first leaves just the first channel.
    sceneSoundLast_ = std::clamp(last, sceneSoundFirst_, Audio::kChannels);
}

// Works out the sound state from the holds, so it must follow every change to holds_. Any hold
// pauses the scene's channels; only a Game hold stops the output as a whole.
void Runtime::holdSound() {
    const bool game =
        std::any_of(holds_.begin(), holds_.end(), [](const Hold& h) { return h.scope == HoldScope::Game; });
    const bool scene = !holds_.empty();
    if (scene && !soundHeld_) {
        // What plays now is the scene's; what starts under the cover (its clicks) plays.
        soundHeld_ = true;
        for (int c = sceneSoundFirst_; c <= sceneSoundLast_; ++c)
            if (audio_->isChannelActive(c) && !audio_->isChannelPaused(c)) {
                // Channels already paused are left out of the list, so ending the hold does not
                // start them.
                audio_->pause(c);
                soundPaused_.push_back(c);
            }
    } else if (!scene && soundHeld_) {
        soundHeld_ = false;
        for (int c : soundPaused_)
            audio_->resume(c);
        soundPaused_.clear();
    }
    if (game != audio_->outputHeld()) audio_->holdOutput(game);
}

void Runtime::suspensionChanged() {
    bus_.dispatchEvent(Event{"suspension", {{"active", suspended()}}});
}

void Runtime::systemEvent(const char* type) {
    bus_.dispatchEvent(Event{"system", {{"type", type}}});
}
void Runtime::applicationStart() {
    systemEvent("applicationStart");
}
void Runtime::applicationSuspend() {
    systemEvent("applicationSuspend");
}
void Runtime::applicationResume() {
    systemEvent("applicationResume");
}

} // namespace engine

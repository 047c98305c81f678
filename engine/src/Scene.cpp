#include "engine/Scene.hpp"

#include "engine/Console.hpp"
#include "engine/Input.hpp"

#include <algorithm>

namespace engine {

SceneManager::~SceneManager() = default;

void SceneManager::registerScene(const std::string& name, SceneFactory factory) {
    factories_[name] = std::move(factory);
}

bool SceneManager::gotoScene(const std::string& name, Effect effect, Fields params, double time) {
    if (!hasScene(name)) {
        console::print("SCENE NOT FOUND: " + name + " (staying on " +
                       (currentName_.empty() ? std::string("no scene") : currentName_) + ")");
        return false;
    }
    // The latest request wins; it is carried out at the next scene step, after any running
    // transition has finished. The scene being left stops now, not at that step: the rest of
    // this frame (tweens, timers, the tick) belongs to the change.
    pending_ = Request{name, effect, std::move(params), std::max(0.0, time)};
    if (current_ && onLeave) onLeave(current_->tags);
    return true;
}

void SceneManager::advance(double dtMs) {
    if (transition_) {
        transition_->elapsed += dtMs;
        const double f =
            transition_->request.time <= 0 ? 1.0 : transition_->elapsed / transition_->request.time;
        if (f + 1e-9 >= 1.0) {
            finish();
        } else {
            applyEffect(f);
        }
        return; // a change asked for while finishing waits for the next frame
    }
    if (pending_) {
        waiting_ = resourcesReady && !resourcesReady(pending_->name);
        if (waiting_) return;
        Request r = std::move(*pending_);
        pending_.reset();
        start(std::move(r));
    }
}

void SceneManager::start(Request r) {
    previous_ = std::move(current_);
    std::unique_ptr<Scene> next;
    auto kept = kept_.find(r.name);
    if (kept != kept_.end()) {
        next = std::move(kept->second);
        kept_.erase(kept);
        next->view->isVisible = true;
        next->view->toFront();
        keepTopLayerOnTop();
        if (onReturn) onReturn(next->tags);
    } else {
        next = factories_.at(r.name)();
        next->sceneName = r.name;
        next->view = std::make_shared<Group>();
        stage_.insert(next->view);
        keepTopLayerOnTop();
        next->create(r.params);
    }
    current_ = std::move(next);
    currentName_ = r.name;
    if (onEnter) onEnter(current_->tags);
    transition_ = Transition{std::move(r), 0};
    if (transition_->request.effect == Effect::None || transition_->request.time <= 0) {
        finish();
    } else {
        input_.setBlocked(true); // no touches while the screens move
        applyEffect(0);
    }
}

void SceneManager::applyEffect(double f) {
    Group* in = current_ ? current_->view.get() : nullptr;
    Group* out = previous_ ? previous_->view.get() : nullptr;
    const double w = contentWidth_;
    switch (transition_->request.effect) {
    case Effect::None:
        break;
    case Effect::Fade: // out over the first half, in over the second
        if (out) out->alpha = std::max(0.0, 1 - 2 * f);
        if (in) in->alpha = std::clamp(2 * f - 1, 0.0, 1.0);
        break;
    case Effect::SlideLeft:
        if (in) in->x = w * (1 - f);
        if (out) out->x = -w * f;
        break;
    case Effect::SlideRight:
        if (in) in->x = -w * (1 - f);
        if (out) out->x = w * f;
        break;
    }
}

void SceneManager::finish() {
    Request r = std::move(transition_->request);
    transition_.reset();
    input_.setBlocked(false);
    if (current_) {
        current_->view->x = 0;
        current_->view->alpha = 1;
    }
    // The old scene is hidden and, with recycling, destroyed before the new one is shown, so
    // that a scene entered again right away (a restart) never loses what its new visit adds.
    if (previous_) {
        previous_->hide();
        if (recycleOnSceneChange) {
            destroyScene(previous_);
        } else {
            previous_->view->isVisible = false;
            previous_->view->x = 0;
            previous_->view->alpha = 1;
            const std::string name = previous_->sceneName;
            kept_[name] = std::move(previous_);
        }
    }
    if (current_) current_->show(r.params);
}

void SceneManager::keepTopLayerOnTop() {
    auto top = topLayer_.lock();
    if (top && top->parent().get() == &stage_) top->toFront();
}

void SceneManager::destroyScene(std::unique_ptr<Scene>& s) {
    s->destroy();
    if (s->view) s->view->removeSelf();
    s.reset();
}

} // namespace engine

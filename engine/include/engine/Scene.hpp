#pragma once
// Scenes and the scene manager.
//
// A scene has four moments: created (build the view), shown (after the entry transition),
// hidden, destroyed. gotoScene requests a change; the runtime carries it out at the scene
// step of the next frame: the new scene is created and becomes current, the transition
// runs for its duration, then the old scene is hidden, the new one shown, and with
// recycling on the old one is destroyed and its view removed.

#include "engine/DisplayObject.hpp"
#include "engine/Value.hpp"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Input;

enum class Effect { None, Fade, SlideLeft, SlideRight };

class Scene {
public:
    virtual ~Scene() = default;
    virtual void create(const Fields& params) { (void)params; }
    virtual void show(const Fields& params) { (void)params; }
    virtual void hide() {}
    virtual void destroy() {}

    GroupRef view;
    std::string sceneName;
    // The tags that the scene's tweens, timers and registered listeners carry. From the moment
    // a change away from the scene is asked for, nothing with these tags runs (see
    // SceneManager::onLeave), so the scene being left cannot act on a frame it no longer owns.
    std::vector<std::string> tags;
};

using SceneFactory = std::function<std::unique_ptr<Scene>()>;

class SceneManager {
public:
    static constexpr double kDefaultEffectTime = 400; // ms, for every effect

    SceneManager(Group& stage, Input& input, double contentWidth)
        : stage_(stage), input_(input), contentWidth_(contentWidth) {}
    ~SceneManager();

    void registerScene(const std::string& name, SceneFactory factory);
    bool hasScene(const std::string& name) const { return factories_.count(name) != 0; }

    // Returns false (and changes nothing) for a scene that is not registered.
    bool gotoScene(const std::string& name, Effect effect = Effect::None, Fields params = {},
                   double time = kDefaultEffectTime);

    // The current scene's name ("" before the first), and the scene itself.
    const std::string& currentSceneName() const { return currentName_; }
    Scene* currentScene() const { return current_.get(); }
    bool inTransition() const { return transition_.has_value(); }
    // A change asked for waits, with the current scene going on, while this says the scene's
    // resources are not in yet; waitingForResources() tells whether one is waiting now.
    std::function<bool(const std::string& name)> resourcesReady;
    bool waitingForResources() const { return waiting_; }

    bool recycleOnSceneChange = true;

    // Called with the current scene's tags as soon as a change away from it is accepted (the
    // runtime pauses their tweens and timers and announces them), and with a kept scene's
    // tags when it is entered again (they resume).
    std::function<void(const std::vector<std::string>&tags)> onLeave, onReturn;
    // Called with the tags of the scene that has just become current (after its create, or
    // after onReturn for a kept scene), before its transition runs.
    std::function<void(const std::vector<std::string>& tags)> onEnter;

    // Scene views go beneath this group of the stage, which stays on top (the overlay).
    void setTopLayer(const GroupRef& layer) { topLayer_ = layer; }

    // Carries out pending changes and advances the running transition.
    void advance(double dtMs);

private:
    struct Request {
        std::string name;
        Effect effect;
        Fields params;
        double time;
    };
    struct Transition {
        Request request;
        double elapsed = 0;
    };
    void start(Request r);
    void applyEffect(double f);
    void finish();
    void destroyScene(std::unique_ptr<Scene>& s);
    void keepTopLayerOnTop();

    Group& stage_;
    Input& input_;
    double contentWidth_;
    std::map<std::string, SceneFactory> factories_;
    std::map<std::string, std::unique_ptr<Scene>> kept_; // scenes left while recycling is off
    std::unique_ptr<Scene> current_, previous_;
    std::string currentName_;
    std::optional<Request> pending_;
    bool waiting_ = false;
    std::optional<Transition> transition_;
    std::weak_ptr<Group> topLayer_;
};

} // namespace engine

#include "main/keyControls.hpp"

#include "main/app.hpp"

#include <algorithm>
#include <map>

namespace game::keyControls {

namespace {

enum class Action { None, Back, Play, Primary, FlipLeft, FlipRight, Left, Right };

Action actionOf(const std::string& key) {
    static const std::map<std::string, Action> table = {
        {"escape", Action::Back},
        {"pad back", Action::Back},
        {"return", Action::Play},
        {"keypad enter", Action::Play},
        {"space", Action::Primary},
        {"pad a", Action::Primary},
        {"left shift", Action::FlipLeft},
        {"z", Action::FlipLeft},
        {"pad leftshoulder", Action::FlipLeft},
        {"right shift", Action::FlipRight},
        {"/", Action::FlipRight},
        {"pad rightshoulder", Action::FlipRight},
        {"left", Action::Left},
        {"pad left", Action::Left},
        {"pad dpleft", Action::Left},
        {"right", Action::Right},
        {"pad right", Action::Right},
        {"pad dpright", Action::Right},
    };
    const auto it = table.find(key);
    return it == table.end() ? Action::None : it->second;
}

// The touch a key holds down, and where.
struct Held {
    std::string key;
    std::string scene;
    engine::Vec2 at;
    bool coin = false; // plinko's coin, moved by the arrows until Space drops it
};

struct State {
    std::optional<Held> held;
    int coinDirection = 0; // -1, 0, 1 while an arrow moves the coin
    std::string coinArrow;
};
State state;

std::string sceneName() {
    std::string name = rt().scenes().currentSceneName();
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

// The top-most object in drawing order that matches, among those that can be drawn.
template <typename Match> engine::ObjectRef findLast(const engine::ObjectRef& o, const Match& match) {
    if (o->isRemoved()) return nullptr;
    engine::ObjectRef found = match(*o) ? o : nullptr;
    if (o->kind() == engine::Kind::Group) {
        if (!o->isVisible) return nullptr;
        for (const auto& child : static_cast<const engine::Group&>(*o).children())
            if (auto f = findLast(child, match)) found = f;
    }
    return found;
}

engine::ObjectRef findByDispatch(const std::string& dispatch) {
    return findLast(rt().stage(), [&](const engine::DisplayObject& o) {
        const auto it = o.props.find("dispatch");
        return it != o.props.end() && it->second.isString() && it->second.asString() == dispatch;
    });
}

engine::ObjectRef findByName(const std::string& name, engine::Kind kind) {
    return findLast(rt().stage(),
                    [&](const engine::DisplayObject& o) { return o.kind() == kind && o.name == name; });
}

// A point where a touch reaches the object first: its centre, or else the first point of a
// grid over it that nothing covers. Nothing when it is covered everywhere.
std::optional<engine::Vec2> reachablePoint(const engine::ObjectRef& o) {
    if (!o) return std::nullopt;
    const engine::Bounds b = o->contentBounds();
    if (!(b.width() > 0 && b.height() > 0)) return std::nullopt;
    // A touch goes to the top-most thing under it that listens for touches (pictures and texts
    // without listeners let it through): that must be the object or a part of it.
    auto reaches = [&](double x, double y) {
        for (const auto& under : rt().input().objectsAt(x, y)) {
            if (!under->hasEventListener("touch") && !under->hasEventListener("tap")) continue;
            for (engine::ObjectRef part = under; part; part = part->parent())
                if (part == o) return true;
            return false;
        }
        return false;
    };
    const engine::Vec2 c = b.centre();
    if (reaches(c.x, c.y)) return c;
    constexpr int kGrid = 9;
    for (int j = 0; j < kGrid; ++j)
        for (int i = 0; i < kGrid; ++i) {
            const double x = b.xMin + b.width() * (i + 0.5) / kGrid;
            const double y = b.yMin + b.height() * (j + 0.5) / kGrid;
            if (reaches(x, y)) return engine::Vec2{x, y};
        }
    return std::nullopt;
}

void touch(engine::Phase phase, engine::Vec2 at) {
    rt().input().touch(phase, at.x, at.y);
}

// Lets go of the held touch: released where it is, or cancelled.
void letGo(bool cancel = false) {
    if (!state.held) return;
    const Held h = *state.held;
    state.held.reset();
    state.coinDirection = 0;
    // A touch the scene change already took away is not ended twice.
    if (h.scene != sceneName()) return;
    touch(cancel ? engine::Phase::Cancelled : engine::Phase::Ended, h.at);
}

// Presses the object at a point where a touch reaches it; held until the key is let go.
bool press(const std::string& key, const engine::ObjectRef& o, bool coin = false) {
    const auto at = reachablePoint(o);
    if (!at) return false;
    letGo(coin ? false : state.held && state.held->coin);
    state.held = Held{key, sceneName(), *at, coin};
    touch(engine::Phase::Began, *at);
    return true;
}

bool pressDispatch(const std::string& key, std::initializer_list<const char*> dispatches) {
    for (const char* d : dispatches)
        if (press(key, findByDispatch(d))) return true;
    return false;
}

void back(const std::string& key) {
    // A popup first, as its backdrop would take a tap beside it; then pause; then back.
    if (auto backdrop = findByName("backdrop", engine::Kind::Rect); backdrop && reachablePoint(backdrop)) {
        letGo(true);
        press(key, backdrop);
        return;
    }
    // A coin held on plinko's rail goes home before the popup covers it.
    if (state.held && state.held->coin) letGo(true);
    pressDispatch(key, {"options_hit", "home_hit", "map_hit"});
}

void plinkoCoin(const std::string& key, Action action) {
    if (action == Action::Primary) {
        if (state.held && state.held->coin) {
            letGo(); // the release drops the coin where it stands
            return;
        }
        if (press(key, findByName("coin", engine::Kind::Image), true)) letGo();
        return;
    }
    if (!(state.held && state.held->coin) && !press(key, findByName("coin", engine::Kind::Image), true))
        return;
    state.coinDirection = action == Action::Left ? -1 : 1;
    state.coinArrow = key;
}

void clawControl(const std::string& key, Action action) {
    const auto control = findByDispatch("move_claw");
    // A control still pushed aside by the key before goes home as that touch ends, so this one
    // starts where the control will be by then.
    const auto home = control->props.find("originalX");
    const double back =
        home != control->props.end() && home->second.isNumber() ? home->second.asNumber() - control->x : 0;
    letGo();
    const auto at = reachablePoint(control);
    if (!at) return;
    state.held = Held{key, sceneName(), {at->x + back, at->y}, false};
    touch(engine::Phase::Began, state.held->at);
    state.held->at.x += action == Action::Left ? -kClawPush : kClawPush;
    touch(engine::Phase::Moved, state.held->at);
}

void keyDown(const std::string& key, Action action) {
    const std::string scene = sceneName();
    if (state.held && state.held->scene != scene) state.held.reset(); // the scene took the touch
    // The mouse or a finger has the touch.
    if (!state.held && rt().input().touchActive()) return;
    const bool plinko = scene == "scene_plinko";
    switch (action) {
    case Action::Back:
        back(key);
        break;
    case Action::Play:
        pressDispatch(key, {"play_hit"});
        break;
    case Action::Primary:
        if (plinko)
            plinkoCoin(key, action);
        else
            pressDispatch(key, {"activate_claw", "roll_hit", "spin_hit"});
        break;
    case Action::FlipLeft:
        pressDispatch(key, {"flipper_left_hit"});
        break;
    case Action::FlipRight:
        pressDispatch(key, {"flipper_right_hit"});
        break;
    case Action::Left:
    case Action::Right:
        if (plinko)
            plinkoCoin(key, action);
        else if (scene == "scene_pinball")
            pressDispatch(key, {action == Action::Left ? "flipper_left_hit" : "flipper_right_hit"});
        else if (findByDispatch("move_claw"))
            clawControl(key, action);
        break;
    case Action::None:
        break;
    }
}

void keyUp(const std::string& key) {
    if (state.coinDirection != 0 && state.coinArrow == key) state.coinDirection = 0;
    // The coin stays in hand until Space drops it; any other key lets its button go.
    if (state.held && state.held->key == key && !state.held->coin) letGo();
}

void onKey(const engine::Event& e) {
    const std::string& key = e.string("name");
    if (e.string("phase") == "up") {
        keyUp(key);
        return;
    }
    const Action action = actionOf(key);
    if (action != Action::None) keyDown(key, action);
}

// While an arrow is held, plinko's coin moves along the rail a step each frame.
void onFrame(double) {
    if (state.coinDirection == 0 || !state.held || !state.held->coin) return;
    if (state.held->scene != sceneName()) {
        state.held.reset();
        state.coinDirection = 0;
        return;
    }
    auto& at = state.held->at;
    at.x = std::clamp(at.x + state.coinDirection * kCoinStep, 0.0, rt().contentWidth());
    touch(engine::Phase::Moved, at);
}

} // namespace

void initialize() {
    state = State{};
    rt().bus().addEventListener("key", engine::makeListener(onKey));
    rt().addFrameHook(onFrame);
}

} // namespace game::keyControls

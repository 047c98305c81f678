/*
 * Turns layout specs into display objects and wires them so that finger input comes out as named
 * events. build picks a builder by type; the builder creates the object, keeps what its handlers
 * need later (event name, "isFocus", images, limits) in the object's props, and attaches
 * listeners. Objects that track a finger give their steps to touchHandler, which runs them by
 * phase and tests "isFocus" through the focusDrag functions. Drags share dragPoint, so grab must
 * run before the first dragBy. Handlers that act on their object reach it through a weak pointer.
 */
#include "utility/interactiveObjects.hpp"

#include "engine/Console.hpp"
#include "main/app.hpp"
#include "main/globals.hpp"
#include "utility/factory.hpp"
#include "utility/objectSpec.hpp"

#include <algorithm>

namespace game::factory::interactive {

using namespace objectSpec;

namespace {

using Weak = std::weak_ptr<engine::DisplayObject>;

// The one last-touch point of every dragged object.
engine::Vec2 dragPoint;

engine::Vec2 touchPoint(const engine::Event& e) {
    return {e.number("x"), e.number("y")};
}

// Looks the name up when the event is sent, so a changed "dispatch" prop takes effect at the next
// touch. A missing prop or one that is not a string gives an empty name.
std::string dispatchOf(const engine::DisplayObject& o) {
    auto it = o.props.find("dispatch");
    return it != o.props.end() && it->second.isString() ? it->second.asString() : std::string();
}

// The listener is stored on the very object it acts on, so capturing that object strongly would
// form a cycle that never frees it. The locked pointer keeps the object alive until fn returns,
// which lets a step remove its own object, as the clone's end step does. Once the object is gone
// the handler returns false, leaving the event unhandled.
engine::Handler handler(const Weak& weak,
                        std::function<bool(engine::DisplayObject&, const engine::Event&)> fn) {
    return engine::makeHandler([weak, fn = std::move(fn)](const engine::Event& e) {
        auto o = weak.lock();
        return o ? fn(*o, e) : false;
    });
}

} // namespace

namespace focusDrag {

void hold(engine::DisplayObject& o) {
    rt().input().setFocus(o.shared_from_this());
    o.props["isFocus"] = true;
}

// The start point must be renewed at each press: otherwise the first move would shift the object
// by the distance between this touch and the end of the previous drag.
void grab(engine::DisplayObject& o, const engine::Event& touch) {
    hold(o);
    dragPoint = touchPoint(touch);
}

// Asks only the prop, not the input system, which is why hold and release change the two together.
// An object that never had the prop counts as not held.
bool held(const engine::DisplayObject& o) {
    auto it = o.props.find("isFocus");
    return it != o.props.end() && it->second.asBool();
}

// Works with differences, so the object keeps its offset from the finger instead of jumping to it.
// With dragPoint at (100, 50) and a touch at (104, 47) the object moves by (4, -3).
void dragBy(engine::DisplayObject& o, const engine::Event& touch) {
    const engine::Vec2 p = touchPoint(touch);
    o.x += p.x - dragPoint.x;
    o.y += p.y - dragPoint.y;
    // Each move counts from the one before; without this step the same distance would be added
    // again on the next move.
    dragPoint = p;
}

void release(engine::DisplayObject& o) {
    rt().input().setFocus(nullptr);
    o.props["isFocus"] = false;
}

} // namespace focusDrag

// The began step runs unconditionally and has to call hold or grab itself, otherwise moved never
// runs and ended runs only with endsUnheld. An empty step is skipped. Phases other than "began"
// and "moved" land in the last branch, so a cancelled touch is ended like a lifted finger, and a
// step that cares must read the phase itself.
engine::Handler touchHandler(const Weak& object, TouchSteps steps) {
    return handler(object, [steps = std::move(steps)](engine::DisplayObject& self, const engine::Event& e) {
        const std::string& phase = e.string("phase");
        if (phase == "began") {
            if (steps.began) steps.began(self, e);
        } else if (phase == "moved") {
            if (steps.moved && focusDrag::held(self)) steps.moved(self, e);
        } else if (steps.ended && (steps.endsUnheld || focusDrag::held(self))) {
            steps.ended(self, e);
        }
        // The answer depends on passesOn alone, not on whether a step ran: a move over an object
        // that is not held is still stopped there.
        return !steps.passesOn;
    });
}

engine::RectRef makeRect(const Json& spec, engine::Vec2 at) {
    return rt().display().newRect(nullptr, at.x, at.y, num(spec, "width"), num(spec, "height"));
}

namespace {

// Rectangle at opacity 0.01: invisible, but still takes touches.
engine::RectRef makeTouchableRect(const Json& spec) {
    // The position is taken from the spec as it stands, unlike in buildNet, where xPos and yPos
    // are fractions of the content size.
    auto r = makeRect(spec, {num(spec, "xPos"), num(spec, "yPos")});
    r->alpha = kTouchableAlpha;
    stretch(*r);
    return r;
}

// Touches and taps of the input nets, and the touches of one-state buttons.
void addInputHandler(const engine::ObjectRef& o, bool taps) {
    // One handler serves both event kinds. The phase is forwarded only if the event has one, so
    // listeners of "inputNetTouched" must not count on the field. Only touches change the focus; a
    // tap just sends the event.
    auto h = handler(o, [](engine::DisplayObject& self, const engine::Event& e) {
        engine::Fields f;
        if (e.has("phase")) f["phase"] = e.get("phase");
        dispatch("inputNetTouched", std::move(f));
        if (e.name == "touch") {
            const std::string& phase = e.string("phase");
            if (phase == "began") rt().input().setFocus(self.shared_from_this());
            if (phase == "ended") rt().input().setFocus(nullptr);
        }
        return true;
    });
    o->addEventListener("touch", h);
    // The one-state button passes false because addButtonTap already listens for its taps and
    // sends the button's own event.
    if (taps) o->addEventListener("tap", h);
}

// Sends the event named in the object's "dispatch" prop, with the object as "target" and the whole
// tap event wrapped as an opaque value. Returning true ends the tap here.
void addButtonTap(const engine::ObjectRef& o) {
    o->addEventListener(
        "tap", handler(o, [](engine::DisplayObject& self, const engine::Event& e) {
            const std::string name = dispatchOf(self);
            engine::console::print(name);
            dispatch(name, {{"target", self.shared_from_this()}, {"event", engine::Value::opaque(e)}});
            return true;
        }));
}

engine::ObjectRef buildToggle(const Json& spec) {
    auto g = newGroup();
    auto off = createNewImage(spec, str(spec, "toggleOff"));
    auto on = createNewImage(spec, str(spec, "toggleOn"));
    g->insert(off);
    g->insert(on);
    // A new toggle starts as on, so its first tap switches it off.
    off->isVisible = false;
    g->props["toggleOff"] = engine::ObjectRef(off);
    g->props["toggleOn"] = engine::ObjectRef(on);
    g->props["dispatch"] = str(spec, "dispatch");
    // The state is only what the toggle shows: game code may show either image itself.
    g->addEventListener("tap", handler(g, [](engine::DisplayObject& self, const engine::Event&) {
                            auto off = self.props["toggleOff"].asObject();
                            auto on = self.props["toggleOn"].asObject();
                            // With either image reference gone there is no state to switch: the
                            // tap is still consumed, but no event is sent.
                            if (!off || !on) return true;
                            std::string state;
                            // The off image alone decides. If it is hidden the toggle counts as
                            // on, so the tap shows it and sends "off"; the next tap finds it
                            // visible and sends "on". Both images are set every time, so the pair
                            // is consistent again after a tap even if other code had shown or
                            // hidden just one of them.
                            if (!off->isVisible) {
                                off->isVisible = true;
                                on->isVisible = false;
                                state = "off";
                            } else {
                                off->isVisible = false;
                                on->isVisible = true;
                                state = "on";
                            }
                            const std::string name = dispatchOf(self);
                            engine::console::print(name);
                            dispatch(name, {{"toggle", state}, {"target", self.shared_from_this()}});
                            return true;
                        }));
    return g;
}

// A push button: the rest image, and the pressed one while a finger that pressed it is
// over it. A press released over the button sends its event.
engine::ObjectRef buildTwoStateButton(const Json& spec) {
    auto& d = rt().display();
    auto g = newGroup();
    const double w = num(spec, "width"), h = num(spec, "height");
    auto rest = d.newImageRect(g, str(spec, "untouchedFile"), w, h);
    auto pressed = d.newImageRect(g, str(spec, "touchedFile"), w, h);
    pressed->isVisible = false;
    stretch(*g);
    g->setPosition(num(spec, "xPos"), num(spec, "yPos"));
    if (auto r = optNum(spec, "rotation")) g->rotation = *r;
    g->props["dispatch"] = str(spec, "dispatch");
    g->props["isFocus"] = false;
    // Weak, so that the listener does not keep the two images alive after they have been removed
    // from the button.
    const Weak restW = rest, pressedW = pressed;
    // Shows the pressed image, or the rest one; false when either image is gone.
    auto show = [restW, pressedW](bool down) {
        auto rest = restW.lock();
        auto pressed = pressedW.lock();
        if (!rest || !pressed) return false;
        pressed->isVisible = down;
        rest->isVisible = !down;
        return true;
    };
    // Tested against the rest image: it stays where the button is.
    auto over = [restW](const engine::Event& e) {
        auto rest = restW.lock();
        const engine::Vec2 p = touchPoint(e);
        return rest && rest->contentBounds().contains(p.x, p.y);
    };
    TouchSteps steps;
    steps.began = [show](engine::DisplayObject& self, const engine::Event&) {
        // Without both images the press is not taken: the button is not held, so later moves and
        // the end of this touch do nothing.
        if (!show(true)) return;
        focusDrag::hold(self);
    };
    // A held button follows the finger: sliding off brings the rest image back, and sliding on
    // again shows the pressed one.
    steps.moved = [show, over](engine::DisplayObject&, const engine::Event& e) { show(over(e)); };
    steps.ended = [show, over](engine::DisplayObject& self, const engine::Event& e) {
        const bool inside = over(e);
        if (!show(false)) return;
        // The focus is given back before the event goes out, so whatever the event sets off starts
        // with the button already released.
        focusDrag::release(self);
        // A cancelled touch, or a finger lifted outside, restores the rest image but sends
        // nothing.
        if (e.string("phase") == "ended" && inside) {
            const std::string name = dispatchOf(self);
            engine::console::print(name);
            dispatch(name);
        }
    };
    g->addEventListener("touch", touchHandler(g, std::move(steps)));
    return g;
}

// The spec gives the limits as fractions of the content size; they are stored as distances from
// the original position. A minX of -0.1 allows a tenth of the content width to the left.
engine::ObjectRef buildClawControl(const Json& spec) {
    auto img = createNewImage(spec, str(spec, "filename"));
    img->props["dispatch"] = str(spec, "dispatch");
    img->props["minX"] = config::kContentWidth * num(spec, "minX");
    img->props["maxX"] = config::kContentWidth * num(spec, "maxX");
    img->props["minY"] = config::kContentHeight * num(spec, "minY");
    img->props["maxY"] = config::kContentHeight * num(spec, "maxY");
    img->props["isFocus"] = false;
    TouchSteps steps;
    steps.began = focusDrag::grab;
    steps.moved = [](engine::DisplayObject& self, const engine::Event& e) {
        // originalX and originalY are the resting place that the limits, the direction and the
        // return all refer to, so they must be in the props before the first move arrives.
        const double ox = self.props["originalX"].asNumber();
        const double oy = self.props["originalY"].asNumber();
        focusDrag::dragBy(self, e);
        // Clamping comes after the drag and leaves dragPoint at the finger. With ox 200 and limits
        // of -30 and 30, a finger that drags the control to 250 leaves it at 230, and moving back
        // by 5 takes it to 225 at once. std::clamp needs the lower limit to be no greater than the
        // upper one.
        self.x = std::clamp(self.x, ox + self.props["minX"].asNumber(), ox + self.props["maxX"].asNumber());
        self.y = std::clamp(self.y, oy + self.props["minY"].asNumber(), oy + self.props["maxY"].asNumber());
        // Compared after clamping, and repeated on each move while the control is off centre.
        // Exactly at ox neither event is sent, nor is one for purely vertical movement from there.
        if (self.x < ox) dispatch(dispatchOf(self), {{"direction", "left"}});
        if (self.x > ox) dispatch(dispatchOf(self), {{"direction", "right"}});
    };
    // Any end of a touch puts the control back, held or not.
    steps.endsUnheld = true;
    // The control is back at its resting place before "stopped" is sent, so a listener reading its
    // position does not see the last dragged one.
    steps.ended = [](engine::DisplayObject& self, const engine::Event&) {
        focusDrag::release(self);
        isPlayingClawMoveSound = false;
        dispatch("stop_sound", {{"sound", "claw_move_sound"}});
        self.setPosition(self.props["originalX"].asNumber(), self.props["originalY"].asNumber());
        dispatch(dispatchOf(self), {{"direction", "stopped"}});
    };
    // Touches pass on to what lies underneath.
    steps.passesOn = true;
    img->addEventListener("touch", touchHandler(img, std::move(steps)));
    return img;
}

// The position is used unchanged, so it is relative to the group the box is inserted into. No
// stretch is applied here; a caller that wants one adds it, as buildDraggable does. "dispatch" is
// optional and the prop is set only if the spec has it.
engine::RectRef makeHitbox(const Json& hitbox, double alpha) {
    auto r = rt().display().newRect(nullptr, num(hitbox, "xPos"), num(hitbox, "yPos"), num(hitbox, "width"),
                                    num(hitbox, "height"));
    r->alpha = alpha;
    if (has(hitbox, "dispatch")) r->props["dispatch"] = str(hitbox, "dispatch");
    return r;
}

// The drag of a draggable and of a spawned clone: each move asks for a collision check, the
// end reports the drop and lets go.
TouchSteps dragSteps() {
    // began stays empty for the caller to decide: buildDraggable grabs on the press, while a clone
    // has been grabbed before its handler exists.
    TouchSteps steps;
    steps.moved = [](engine::DisplayObject& self, const engine::Event& e) {
        focusDrag::dragBy(self, e);
        dispatch("check_collision", {{"target", self.shared_from_this()}});
    };
    steps.ended = [](engine::DisplayObject& self, const engine::Event&) {
        // The drop is reported while the object is still held and lies where the finger left it.
        dispatch("stop_drag", {{"target", self.shared_from_this()}});
        focusDrag::release(self);
    };
    return steps;
}

// All parts sit in one group, so moving the group moves them together, and the touch listener is
// on the group rather than on the image. The props "onImage", "firstState", "secondState" and
// "hitbox" exist only when the spec has the matching field, so readers must allow for their
// absence.
engine::ObjectRef buildDraggable(const Json& spec) {
    auto g = newGroup();
    if (has(spec, "drag_effect")) {
        const Json& fx = sub(spec, "drag_effect");
        auto effect = createNewImage(fx, str(fx, "filename"));
        effect->name = str(fx, "name");
        effect->isVisible = false;
        g->insert(effect);
        g->props["onImage"] = engine::ObjectRef(effect);
    }
    auto main = createNewImage(spec, str(spec, "filename"));
    main->name = str(spec, "name");
    main->type = str(spec, "type");
    main->props["dispatch"] = str(spec, "dispatch");
    g->insert(main);
    if (has(spec, "filename2")) {
        auto second = createNewImage(spec, str(spec, "filename2"));
        // Both states are built from the same spec; copying the position makes sure that swapping
        // their visibility does not shift the picture.
        second->setPosition(main->x, main->y);
        second->isVisible = false;
        g->insert(second);
        g->props["firstState"] = engine::ObjectRef(main);
        g->props["secondState"] = engine::ObjectRef(second);
    }
    if (has(spec, "hitbox")) {
        auto hb = makeHitbox(sub(spec, "hitbox"), 0);
        stretch(*hb);
        g->insert(hb);
        g->props["hitbox"] = engine::ObjectRef(hb);
    }
    g->props["dispatch"] = str(spec, "dispatch");
    g->props["isFocus"] = false;
    TouchSteps steps = dragSteps();
    steps.began = [](engine::DisplayObject& self, const engine::Event& e) {
        focusDrag::grab(self, e);
        dispatch("began_drag", {{"target", self.shared_from_this()}});
    };
    g->addEventListener("touch", touchHandler(g, std::move(steps)));
    return g;
}

// Anchors the group on the centre of its content without moving what it shows.
void centreOnContent(engine::Group& g) {
    // Anchoring puts the centre of the content on the group's own position, so the position moves
    // by the same amount to compensate. A group at (0, 0) whose content spans (90, 40) to (110,
    // 80) ends up at (100, 60). The sum ignores scale, which fits the new, unscaled groups it is
    // called with. Empty content has no centre, so the position is left alone.
    const engine::Bounds b = g.contentLocalBounds();
    g.anchorChildren = true;
    if (!b.isEmpty()) g.setPosition(g.x + b.centre().x, g.y + b.centre().y);
}

void spawnClone(engine::DisplayObject& spawner, const engine::Event& e) {
    // The pointer form of any_cast yields null instead of throwing when the prop does not hold a
    // Json, and then no clone is made. The pointers refer to data held by the spawner's props, so
    // they are used only within this call.
    const Json* cloneSpec = std::any_cast<Json>(spawner.props["cloneData"].asOpaque());
    const Json* hitboxSpec = std::any_cast<Json>(spawner.props["hitboxData"].asOpaque());
    if (!cloneSpec || !hitboxSpec) return;
    auto clone = newGroup();
    clone->insert(createNewImage(*cloneSpec, str(*cloneSpec, "filename")));
    auto hb = makeHitbox(*hitboxSpec, 0.6);
    clone->insert(hb);
    clone->props["hitbox"] = engine::ObjectRef(hb);
    clone->name = str(*cloneSpec, "name");
    clone->anchorChildren = true;
    // The clone becomes a sibling of the spawner, not a child: inside the spawner's group it would
    // count towards the content that group is anchored on. A spawner without a parent puts it on
    // the stage.
    if (auto parent = spawner.parent()) {
        parent->insert(clone);
    } else {
        rt().stage()->insert(clone);
    }
    clone->setPosition(e.number("x"), e.number("y"));
    // The clone is born held: the touch that spawned it drags it.
    focusDrag::grab(*clone, e);
    TouchSteps steps = dragSteps();
    // Takes its own copy of the shared drop step before replacing it. Removal comes last because
    // the drop report and the release still work on the clone.
    steps.ended = [drop = steps.ended](engine::DisplayObject& self, const engine::Event& ev) {
        drop(self, ev);
        self.removeSelf();
    };
    clone->addEventListener("touch", touchHandler(clone, std::move(steps)));
    // Sent only after the clone is placed, held and listening, so the drag it announces is fully
    // set up.
    dispatch("began_drag", {{"target", engine::ObjectRef(clone)}});
}

engine::ObjectRef buildSpawner(const Json& spec) {
    auto g = newGroup();
    auto img = createNewImage(spec, str(spec, "filename"));
    img->name = str(spec, "name");
    img->type = str(spec, "type");
    img->props["dispatch"] = str(spec, "dispatch");
    g->insert(img);
    centreOnContent(*g);
    g->props["dispatch"] = str(spec, "dispatch");
    // Kept as raw specs because spawnClone builds a new clone from them at every press.
    g->props["hitboxData"] = engine::Value::opaque(sub(spec, "hitbox"));
    g->props["cloneData"] = engine::Value::opaque(sub(spec, "clone"));
    // The spawner never moves and lets its touches pass on; the clone takes the drag.
    TouchSteps steps;
    steps.began = spawnClone;
    steps.passesOn = true;
    g->addEventListener("touch", touchHandler(g, std::move(steps)));
    return g;
}

engine::ObjectRef buildHitboxObject(const Json& spec) {
    auto g = newGroup();
    auto img = createNewImage(spec, str(spec, "filename"));
    auto hb = makeHitbox(sub(spec, "hitbox"), 0.4);
    hb->isVisible = false;
    g->insert(img);
    g->insert(hb);
    // Both parts must be inserted first, since the centre is measured from what the group holds at
    // this moment.
    centreOnContent(*g);
    g->props["image"] = engine::ObjectRef(img);
    g->props["hitbox"] = engine::ObjectRef(hb);
    return g;
}

// The two kinds are mirror images: the faded net swallows touches and sends its event on a tap,
// with its name as "target", while the other sends every touch phase with the event itself and
// swallows taps. The event name is copied into the handlers here, so unlike the buttons a net does
// not react to later changes of a prop.
engine::ObjectRef buildNet(const Json& spec, bool fadedNet) {
    auto r = makeRect(spec, fractions(num(spec, "xPos"), num(spec, "yPos")));
    applyColor(*r, spec);
    r->alpha = num(spec, "alpha", 1);
    // A net covers what lies beneath at any opacity.
    r->isHitTestable = true;
    const std::string event = str(spec, "dispatch"), name = str(spec, "name");
    // Returning true stops the event at the net; without this listener the kind of input the net
    // does not report would go on to the objects below.
    auto swallow = engine::makeHandler([](const engine::Event&) { return true; });
    if (fadedNet) {
        r->addEventListener("touch", swallow);
        r->addEventListener("tap", engine::makeHandler([event, name](const engine::Event&) {
                                dispatch(event, {{"target", name}});
                                return true;
                            }));
    } else {
        r->addEventListener("touch", engine::makeHandler([event](const engine::Event& e) {
                                dispatch(event, {{"eventObj", engine::Value::opaque(e)}});
                                return true;
                            }));
        r->addEventListener("tap", swallow);
    }
    return r;
}

} // namespace

// Expects a spec that has passed objectSpec::check, since the builders read fields without
// reporting missing ones. Plain types such as "image" or "text" give nullptr, which tells the
// caller to build them another way. A new touch-driven type needs a branch here and a row in the
// requiredFields table.
engine::ObjectRef build(const Json& spec, const std::string& type) {
    if (type == "touch_rect_net" || type == "faded_rect_net") return buildNet(spec, type == "faded_rect_net");
    if (type == "input_net") {
        auto r = makeTouchableRect(spec);
        addInputHandler(r, true);
        return r;
    }
    if (type == "input_net_image") {
        auto img = createNewImage(spec, str(spec, "filename"));
        addInputHandler(img, true);
        return img;
    }
    if (type == "one_state_button") {
        auto img = createNewImage(spec, str(spec, "filename"));
        img->props["dispatch"] = str(spec, "dispatch");
        addButtonTap(img);
        addInputHandler(img, false);
        return img;
    }
    if (type == "rect_one_state_button") {
        auto r = makeTouchableRect(spec);
        r->props["dispatch"] = str(spec, "dispatch");
        addButtonTap(r);
        return r;
    }
    if (type == "two_state_button") return buildTwoStateButton(spec);
    if (type == "toggle_button") return buildToggle(spec);
    if (type == "draggable_constrained") return buildClawControl(spec);
    if (type == "draggable") return buildDraggable(spec);
    if (type == "draggable_spawner") return buildSpawner(spec);
    if (type == "hitbox_object") return buildHitboxObject(spec);
    return nullptr;
}

} // namespace game::factory::interactive

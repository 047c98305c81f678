#include "utility/factory.hpp"

#include "config/config.hpp"
#include "engine/Console.hpp"
#include "main/app.hpp"
#include "main/globals.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

namespace game::factory {

namespace {

using Weak = std::weak_ptr<engine::DisplayObject>;

// --- Reading specs ---------------------------------------------------------------------
// Specs are checked before anything is built (see check()), so the readers below can take a
// missing optional field as its default.

bool has(const Json& spec, const char* key) {
    return spec.is_object() && spec.contains(key);
}

double num(const Json& spec, const char* key, double fallback = 0) {
    if (!spec.is_object()) return fallback;
    auto it = spec.find(key);
    return it != spec.end() && it->is_number() ? it->get<double>() : fallback;
}

std::optional<double> optNum(const Json& spec, const char* key) {
    if (!spec.is_object()) return std::nullopt;
    auto it = spec.find(key);
    if (it == spec.end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
}

std::string str(const Json& spec, const char* key, const std::string& fallback = {}) {
    if (!spec.is_object()) return fallback;
    auto it = spec.find(key);
    return it != spec.end() && it->is_string() ? it->get<std::string>() : fallback;
}

const Json& sub(const Json& spec, const char* key) {
    static const Json none = Json::object();
    if (!spec.is_object()) return none;
    auto it = spec.find(key);
    return it != spec.end() && it->is_object() ? *it : none;
}

std::optional<engine::Color> color(const Json& spec) {
    if (!spec.is_object()) return std::nullopt;
    auto it = spec.find("color");
    if (it == spec.end() || !it->is_array() || it->size() < 3 || it->size() > 4) return std::nullopt;
    double v[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < it->size(); ++i) {
        if (!(*it)[i].is_number()) return std::nullopt;
        v[i] = (*it)[i].get<double>();
    }
    return engine::Color{v[0], v[1], v[2], v[3]};
}

// --- Checking specs --------------------------------------------------------------------

const char* const kNumberKeys[] = {"width",  "height",   "xPos",  "yPos",   "anchorX", "anchorY",   "xScale",
                                   "yScale", "rotation", "alpha", "score",  "size",    "number",    "minX",
                                   "maxX",   "minY",     "maxY",  "frames", "delay",   "loop_count"};
const char* const kStringKeys[] = {"name",     "filename",      "text",        "font",
                                   "dispatch", "untouchedFile", "touchedFile", "toggleOff",
                                   "toggleOn", "filename2",     "style"};

const std::map<std::string, std::vector<const char*>>& requiredFields() {
    static const std::map<std::string, std::vector<const char*>> table = {
        {"image", {"filename", "xPos", "yPos"}},
        {"text", {"text", "size", "color", "xPos", "yPos"}},
        {"shadow_text", {"text", "size", "color", "xPos", "yPos"}},
        {"rect", {"width", "height", "xPos", "yPos"}},
        {"touch_rect_net", {"width", "height", "xPos", "yPos", "color", "alpha", "dispatch"}},
        {"faded_rect_net", {"width", "height", "xPos", "yPos", "color", "alpha", "dispatch"}},
        {"input_net", {"width", "height", "xPos", "yPos"}},
        {"input_net_image", {"filename", "xPos", "yPos"}},
        {"one_state_button", {"filename", "xPos", "yPos", "dispatch"}},
        {"rect_one_state_button", {"width", "height", "xPos", "yPos", "dispatch"}},
        {"two_state_button", {"untouchedFile", "touchedFile", "width", "height", "xPos", "yPos", "dispatch"}},
        {"toggle_button", {"toggleOff", "toggleOn", "xPos", "yPos", "dispatch"}},
        {"draggable_constrained", {"filename", "xPos", "yPos", "minX", "maxX", "minY", "maxY", "dispatch"}},
        {"draggable", {"filename", "xPos", "yPos"}},
        {"draggable_spawner", {"filename", "xPos", "yPos", "hitbox", "clone"}},
        {"hitbox_object", {"filename", "xPos", "yPos", "hitbox"}},
        {"animation", {"filename", "frames", "width", "height", "delay", "xPos", "yPos"}},
        {"forged_number", {"filename", "number", "xPos", "yPos"}},
    };
    return table;
}

// Positions, sizes, scales and counts beyond this are not layout data: they would overflow the
// whole-pixel and count arithmetic that follows.
constexpr double kLargestNumber = 1e6;
constexpr double kMostAnimationFrames = 1000;

bool inRange(const Json& v) {
    const double d = v.get<double>();
    return std::isfinite(d) && std::abs(d) <= kLargestNumber;
}

std::string outOfRange(const std::string& field) {
    return "field \"" + field + "\" is out of range (beyond " +
           std::to_string(static_cast<int>(kLargestNumber)) + ")";
}

// Field types shared by every spec, including the nested image specs.
std::optional<std::string> checkTypes(const Json& spec, const std::string& prefix) {
    for (const char* k : kNumberKeys) {
        if (!has(spec, k)) continue;
        if (!spec[k].is_number()) return "field \"" + prefix + k + "\" is not a number";
        if (!inRange(spec[k])) return outOfRange(prefix + k);
    }
    for (const char* k : kStringKeys)
        if (has(spec, k) && !spec[k].is_string()) return "field \"" + prefix + k + "\" is not a string";
    if (has(spec, "color")) {
        const Json& c = spec["color"];
        bool ok = c.is_array() && (c.size() == 3 || c.size() == 4);
        for (size_t i = 0; ok && i < c.size(); ++i)
            ok = c[i].is_number();
        if (!ok) return "field \"" + prefix + "color\" is not a list of 3 or 4 numbers";
    }
    return std::nullopt;
}

// Why the spec cannot be built, or nothing when it can.
std::optional<std::string> check(const Json& spec) {
    if (!spec.is_object()) return std::string("the entry is not an object");
    if (!has(spec, "type")) return std::string("missing field \"type\"");
    if (!spec["type"].is_string()) return std::string("field \"type\" is not a string");
    const std::string type = spec["type"].get<std::string>();
    if (type == "tilemap_tile" || type == "dropdown") return "type \"" + type + "\" is not supported";
    auto rule = requiredFields().find(type);
    if (rule == requiredFields().end()) return "unknown type \"" + type + "\"";
    if (auto e = checkTypes(spec, "")) return e;
    for (const char* k : rule->second)
        if (!has(spec, k)) return std::string("missing field \"") + k + "\"";

    for (const char* nested : {"drag_effect", "clone"}) {
        if (!has(spec, nested)) continue;
        const Json& n = spec[nested];
        const std::string prefix = std::string(nested) + ".";
        if (!n.is_object()) return "field \"" + std::string(nested) + "\" is not an object";
        if (auto e = checkTypes(n, prefix)) return e;
        if (!has(n, "filename")) return "missing field \"" + prefix + "filename\"";
    }
    if (has(spec, "hitbox")) {
        const Json& h = spec["hitbox"];
        if (!h.is_object()) return std::string("field \"hitbox\" is not an object");
        for (const char* k : {"width", "height", "xPos", "yPos"}) {
            if (!has(h, k)) return std::string("missing field \"hitbox.") + k + "\"";
            if (!h[k].is_number()) return std::string("field \"hitbox.") + k + "\" is not a number";
            if (!inRange(h[k])) return outOfRange(std::string("hitbox.") + k);
        }
        if (has(h, "dispatch") && !h["dispatch"].is_string())
            return std::string("field \"hitbox.dispatch\" is not a string");
    }
    if (type == "animation") {
        const double frames = spec["frames"].get<double>();
        if (frames < 1 || frames != std::floor(frames))
            return std::string("field \"frames\" is not a whole number of at least 1");
        if (frames > kMostAnimationFrames) return std::string("field \"frames\" is more than 1000");
        if (str(spec, "style") == "bounce" && frames < 2)
            return std::string("a \"bounce\" animation needs at least 2 frames");
    }
    return std::nullopt;
}

// --- Positions -------------------------------------------------------------------------

engine::Vec2 fractions(double x, double y) {
    return {config::kContentWidth * x, config::kContentHeight * y};
}

engine::Vec2 imagePlacement(double x, double y) {
    return x <= kFractionBound ? fractions(x, y) : engine::Vec2{x, y};
}

void stretch(engine::DisplayObject& o) {
    o.setScale(kStretchX, kStretchY);
}

// --- Drag state ------------------------------------------------------------------------

// The one last-touch point of every dragged object: one drag is tracked at a time.
engine::Vec2 dragPoint;

engine::Vec2 touchPoint(const engine::Event& e) {
    return {e.number("x"), e.number("y")};
}

// Moves the object by the finger's movement since the remembered point.
void dragBy(engine::DisplayObject& o, const engine::Event& e) {
    const engine::Vec2 p = touchPoint(e);
    o.x += p.x - dragPoint.x;
    o.y += p.y - dragPoint.y;
    dragPoint = p;
}

bool isFocus(const engine::DisplayObject& o) {
    auto it = o.props.find("isFocus");
    return it != o.props.end() && it->second.asBool();
}

std::string dispatchOf(const engine::DisplayObject& o) {
    auto it = o.props.find("dispatch");
    return it != o.props.end() && it->second.isString() ? it->second.asString() : std::string();
}

engine::Handler handler(const Weak& weak,
                        std::function<bool(engine::DisplayObject&, const engine::Event&)> fn) {
    return engine::makeHandler([weak, fn = std::move(fn)](const engine::Event& e) {
        auto o = weak.lock();
        return o ? fn(*o, e) : false;
    });
}

// --- Builders --------------------------------------------------------------------------

void applyColor(engine::DisplayObject& o, const Json& spec) {
    if (auto c = color(spec)) o.fill = *c;
}

void copyScore(engine::DisplayObject& o, const Json& spec) {
    if (auto s = optNum(spec, "score")) o.props["score"] = *s;
}

engine::RectRef makeRect(const Json& spec, engine::Vec2 at) {
    return rt().display().newRect(nullptr, at.x, at.y, num(spec, "width"), num(spec, "height"));
}

// Rectangle at opacity 0.01: invisible, but still takes touches.
engine::RectRef makeTouchableRect(const Json& spec) {
    auto r = makeRect(spec, {num(spec, "xPos"), num(spec, "yPos")});
    r->alpha = kTouchableAlpha;
    stretch(*r);
    return r;
}

// Touches and taps of the input nets, and the touches of one-state buttons.
void addInputHandler(const engine::ObjectRef& o, bool taps) {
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
    if (taps) o->addEventListener("tap", h);
}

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
    off->isVisible = false;
    g->props["toggleOff"] = engine::ObjectRef(off);
    g->props["toggleOn"] = engine::ObjectRef(on);
    g->props["dispatch"] = str(spec, "dispatch");
    // The state is only what the toggle shows: game code may show either image itself.
    g->addEventListener("tap", handler(g, [](engine::DisplayObject& self, const engine::Event&) {
                            auto off = self.props["toggleOff"].asObject();
                            auto on = self.props["toggleOn"].asObject();
                            if (!off || !on) return true;
                            std::string state;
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
    const Weak restW = rest, pressedW = pressed;
    g->addEventListener("touch",
                        handler(g, [restW, pressedW](engine::DisplayObject& self, const engine::Event& e) {
                            auto rest = restW.lock();
                            auto pressed = pressedW.lock();
                            if (!rest || !pressed) return true;
                            const std::string& phase = e.string("phase");
                            const engine::Vec2 p = touchPoint(e);
                            auto show = [&](bool down) {
                                pressed->isVisible = down;
                                rest->isVisible = !down;
                            };
                            if (phase == "began") {
                                rt().input().setFocus(self.shared_from_this());
                                self.props["isFocus"] = true;
                                show(true);
                                return true;
                            }
                            if (!isFocus(self)) return true;
                            // Tested against the rest image: it stays where the button is.
                            const bool over = rest->contentBounds().contains(p.x, p.y);
                            if (phase == "moved") {
                                show(over);
                                return true;
                            }
                            show(false);
                            self.props["isFocus"] = false;
                            rt().input().setFocus(nullptr);
                            if (phase == "ended" && over) {
                                const std::string name = dispatchOf(self);
                                engine::console::print(name);
                                dispatch(name);
                            }
                            return true;
                        }));
    return g;
}

engine::ObjectRef buildClawControl(const Json& spec) {
    auto img = createNewImage(spec, str(spec, "filename"));
    img->props["dispatch"] = str(spec, "dispatch");
    img->props["minX"] = config::kContentWidth * num(spec, "minX");
    img->props["maxX"] = config::kContentWidth * num(spec, "maxX");
    img->props["minY"] = config::kContentHeight * num(spec, "minY");
    img->props["maxY"] = config::kContentHeight * num(spec, "maxY");
    img->props["isFocus"] = false;
    // Touches pass on to what lies underneath: the handler never consumes.
    img->addEventListener("touch", handler(img, [](engine::DisplayObject& self, const engine::Event& e) {
                              const std::string& phase = e.string("phase");
                              const double ox = self.props["originalX"].asNumber();
                              const double oy = self.props["originalY"].asNumber();
                              if (phase == "began") {
                                  rt().input().setFocus(self.shared_from_this());
                                  self.props["isFocus"] = true;
                                  dragPoint = touchPoint(e);
                              } else if (phase == "moved") {
                                  if (!isFocus(self)) return false;
                                  dragBy(self, e);
                                  self.x = std::clamp(self.x, ox + self.props["minX"].asNumber(),
                                                      ox + self.props["maxX"].asNumber());
                                  self.y = std::clamp(self.y, oy + self.props["minY"].asNumber(),
                                                      oy + self.props["maxY"].asNumber());
                                  if (self.x < ox) dispatch(dispatchOf(self), {{"direction", "left"}});
                                  if (self.x > ox) dispatch(dispatchOf(self), {{"direction", "right"}});
                              } else {
                                  rt().input().setFocus(nullptr);
                                  isPlayingClawMoveSound = false;
                                  dispatch("stop_sound", {{"sound", "claw_move_sound"}});
                                  self.props["isFocus"] = false;
                                  self.setPosition(ox, oy);
                                  dispatch(dispatchOf(self), {{"direction", "stopped"}});
                              }
                              return false;
                          }));
    return img;
}

engine::RectRef makeHitbox(const Json& hitbox, double alpha) {
    auto r = rt().display().newRect(nullptr, num(hitbox, "xPos"), num(hitbox, "yPos"), num(hitbox, "width"),
                                    num(hitbox, "height"));
    r->alpha = alpha;
    if (has(hitbox, "dispatch")) r->props["dispatch"] = str(hitbox, "dispatch");
    return r;
}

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
    g->addEventListener("touch", handler(g, [](engine::DisplayObject& self, const engine::Event& e) {
                            const std::string& phase = e.string("phase");
                            const engine::ObjectRef me = self.shared_from_this();
                            if (phase == "began") {
                                rt().input().setFocus(me);
                                self.props["isFocus"] = true;
                                dragPoint = touchPoint(e);
                                dispatch("began_drag", {{"target", me}});
                            } else if (!isFocus(self)) {
                                // A touch that began elsewhere never drags it.
                            } else if (phase == "moved") {
                                dragBy(self, e);
                                dispatch("check_collision", {{"target", me}});
                            } else {
                                dispatch("stop_drag", {{"target", me}});
                                rt().input().setFocus(nullptr);
                                self.props["isFocus"] = false;
                            }
                            return true;
                        }));
    return g;
}

// Anchors the group on the centre of its content without moving what it shows.
void centreOnContent(engine::Group& g) {
    const engine::Bounds b = g.contentLocalBounds();
    g.anchorChildren = true;
    if (!b.isEmpty()) g.setPosition(g.x + b.centre().x, g.y + b.centre().y);
}

void spawnClone(engine::DisplayObject& spawner, const engine::Event& e) {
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
    if (auto parent = spawner.parent()) {
        parent->insert(clone);
    } else {
        rt().stage()->insert(clone);
    }
    dragPoint = touchPoint(e);
    clone->setPosition(dragPoint.x, dragPoint.y);
    clone->props["isFocus"] = true;
    rt().input().setFocus(clone);
    clone->addEventListener("touch", handler(clone, [](engine::DisplayObject& self, const engine::Event& ev) {
                                if (!isFocus(self)) return true;
                                const std::string& phase = ev.string("phase");
                                const engine::ObjectRef me = self.shared_from_this();
                                if (phase == "moved") {
                                    dragBy(self, ev);
                                    dispatch("check_collision", {{"target", me}});
                                } else if (phase == "ended" || phase == "cancelled") {
                                    dispatch("stop_drag", {{"target", me}});
                                    rt().input().setFocus(nullptr);
                                    self.props["isFocus"] = false;
                                    self.removeSelf();
                                }
                                return true;
                            }));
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
    g->props["hitboxData"] = engine::Value::opaque(sub(spec, "hitbox"));
    g->props["cloneData"] = engine::Value::opaque(sub(spec, "clone"));
    // The spawner never moves and lets its touches pass on; the clone takes the drag.
    g->addEventListener("touch", handler(g, [](engine::DisplayObject& self, const engine::Event& e) {
                            if (e.string("phase") == "began") spawnClone(self, e);
                            return false;
                        }));
    return g;
}

engine::ObjectRef buildHitboxObject(const Json& spec) {
    auto g = newGroup();
    auto img = createNewImage(spec, str(spec, "filename"));
    auto hb = makeHitbox(sub(spec, "hitbox"), 0.4);
    hb->isVisible = false;
    g->insert(img);
    g->insert(hb);
    centreOnContent(*g);
    g->props["image"] = engine::ObjectRef(img);
    g->props["hitbox"] = engine::ObjectRef(hb);
    return g;
}

engine::ObjectRef buildNet(const Json& spec, bool fadedNet) {
    auto r = makeRect(spec, fractions(num(spec, "xPos"), num(spec, "yPos")));
    applyColor(*r, spec);
    r->alpha = num(spec, "alpha", 1);
    // A net covers what lies beneath at any opacity.
    r->isHitTestable = true;
    const std::string event = str(spec, "dispatch"), name = str(spec, "name");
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

Created build(const Json& spec, const std::string& type) {
    const double xPos = num(spec, "xPos"), yPos = num(spec, "yPos");
    if (type == "image") {
        auto img = createNewImage(spec, str(spec, "filename"));
        copyScore(*img, spec);
        return {img, nullptr};
    }
    if (type == "text") {
        auto t = newText(str(spec, "text"), num(spec, "size"), str(spec, "font"), num(spec, "width"),
                         num(spec, "height"));
        const engine::Vec2 at = fractions(xPos, yPos);
        t->setPosition(at.x, at.y);
        applyColor(*t, spec);
        return {t, nullptr};
    }
    if (type == "shadow_text") {
        auto s = forgeShadowText(str(spec, "text"), str(spec, "font"), num(spec, "size"));
        const engine::Vec2 at = fractions(xPos, yPos);
        s->setPosition(at.x, at.y);
        if (auto c = color(spec)) s->setFillColor(*c);
        return {s, nullptr};
    }
    if (type == "rect") {
        auto r = makeRect(spec, {xPos, yPos});
        applyColor(*r, spec);
        if (auto a = optNum(spec, "alpha")) r->alpha = *a;
        if (auto rot = optNum(spec, "rotation")) r->rotation = *rot;
        stretch(*r);
        copyScore(*r, spec);
        return {r, nullptr};
    }
    if (type == "touch_rect_net" || type == "faded_rect_net")
        return {buildNet(spec, type == "faded_rect_net"), nullptr};
    if (type == "input_net") {
        auto r = makeTouchableRect(spec);
        addInputHandler(r, true);
        return {r, nullptr};
    }
    if (type == "input_net_image") {
        auto img = createNewImage(spec, str(spec, "filename"));
        addInputHandler(img, true);
        return {img, nullptr};
    }
    if (type == "one_state_button") {
        auto img = createNewImage(spec, str(spec, "filename"));
        img->props["dispatch"] = str(spec, "dispatch");
        addButtonTap(img);
        addInputHandler(img, false);
        return {img, nullptr};
    }
    if (type == "rect_one_state_button") {
        auto r = makeTouchableRect(spec);
        r->props["dispatch"] = str(spec, "dispatch");
        addButtonTap(r);
        return {r, nullptr};
    }
    if (type == "two_state_button") return {buildTwoStateButton(spec), nullptr};
    if (type == "toggle_button") return {buildToggle(spec), nullptr};
    if (type == "draggable_constrained") return {buildClawControl(spec), nullptr};
    if (type == "draggable") return {buildDraggable(spec), nullptr};
    if (type == "draggable_spawner") return {buildSpawner(spec), nullptr};
    if (type == "hitbox_object") return {buildHitboxObject(spec), nullptr};
    if (type == "animation") {
        auto a = animation::newAnimation();
        animation::initialize(*a, spec);
        return {a->group, a};
    }
    if (type == "forged_number") {
        auto g = forgeDigitsFromString(str(spec, "filename"), num(spec, "number"), kForgedNumberSpacing);
        g->setPosition(xPos + kForgedNumberShiftX, yPos);
        return {g, nullptr};
    }
    return {};
}

} // namespace

void ShadowText::setFillColor(const engine::Color& c) {
    if (front) front->fill = c;
}

std::string resolveFont(const std::string& font) {
    return font == "main" ? MAIN_FONT : font;
}

std::string numberText(double value) {
    if (std::isfinite(value) && value == std::floor(value) && std::abs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    std::ostringstream out;
    out.precision(14);
    out << value;
    return out.str();
}

Created createObject(const Json& spec, const std::string& where) {
    if (auto problem = check(spec)) {
        const std::string place = !where.empty() ? where : "entry \"" + str(spec, "name") + "\"";
        engine::console::print("OBJECT SKIPPED: " + place + ": " + *problem);
        return {};
    }
    const std::string type = spec["type"].get<std::string>();
    Created c = build(spec, type);
    if (!c.object) return c;
    c.object->name = str(spec, "name");
    c.object->type = type;
    engine::console::print("FACTORY CREATE " + type);
    return c;
}

engine::ImageRef createNewImage(const Json& spec, const std::string& file) {
    auto img = rt().display().newImage(nullptr, file);
    img->setSize(num(spec, "width", img->width()), num(spec, "height", img->height()));
    if (auto ax = optNum(spec, "anchorX")) img->setAnchor(*ax, num(spec, "anchorY", 0.5));
    if (auto sx = optNum(spec, "xScale")) img->setScale(*sx, num(spec, "yScale", 1));
    const engine::Vec2 at = imagePlacement(num(spec, "xPos"), num(spec, "yPos"));
    img->setPosition(at.x, at.y);
    img->props["originalX"] = at.x;
    img->props["originalY"] = at.y;
    img->props["filename"] = file;
    if (auto r = optNum(spec, "rotation")) img->rotation = *r;
    applyColor(*img, spec);
    return img;
}

engine::TextRef newText(const std::string& text, double size, const std::string& font, double width,
                        double height) {
    return rt().display().newText(nullptr, text, 0, 0, resolveFont(font), size, width > 0 ? width : 0,
                                  width > 0 ? height : 0);
}

engine::GroupRef newGroup() {
    return rt().display().newGroup();
}

ShadowTextRef forgeShadowText(const std::string& text, const std::string& font, double size) {
    auto g = std::make_shared<ShadowText>();
    g->back = newText(text, size, font);
    g->back->setFillColor(0, 0, 0);
    g->back->setPosition(ShadowText::kShadowX, ShadowText::kShadowY);
    g->front = newText(text, size, font);
    g->front->setFillColor(1, 1, 1);
    g->insert(g->back);
    g->insert(g->front);
    g->anchorChildren = true;
    return g;
}

engine::GroupRef forgeDigitsFromString(const std::string& prefix, const std::string& value, double spacing) {
    auto g = newGroup();
    auto& d = rt().display();
    const size_t n = value.size();
    for (size_t k = 1; k <= n; ++k) {
        const char c = value[n - k];
        auto img = d.newImageRect(g, prefix + c + ".png", kDigitWidth, kDigitHeight);
        img->setPosition(-static_cast<double>(k - 1) * spacing, 0);
    }
    return g;
}

engine::GroupRef forgeDigitsFromString(const std::string& prefix, double value, double spacing) {
    return forgeDigitsFromString(prefix, numberText(value), spacing);
}

namespace {

struct Clock {
    std::string minutes, seconds;
};

Clock clockOf(double ms) {
    const double seconds = ms / 1000;
    const double minutes = std::floor(seconds / 60);
    const double rest = std::fmod(seconds, 60);
    return {numberText(minutes), rest >= 0 && rest < 10 ? "0" + numberText(rest) : numberText(rest)};
}

constexpr double kCountdownSize = 36;

} // namespace

engine::GroupRef forgeStringCountdownTimer(double ms, const std::string& font) {
    const Clock c = clockOf(ms);
    auto g = newGroup();
    const std::pair<std::string, double> parts[] = {
        {c.minutes, 0}, {":", 0.02 * kDesignWidth}, {c.seconds, 0.06 * kDesignWidth}};
    for (const auto& [text, x] : parts) {
        auto t = newText(text, kCountdownSize, font);
        t->setFillColor(1, 0, 0);
        t->setPosition(x, 0);
        g->insert(t);
    }
    return g;
}

engine::GroupRef forgeDigitsForCountdownTimer(const std::string& prefix, double ms, double spacing) {
    const Clock c = clockOf(ms);
    auto g = newGroup();
    // Minutes end at x = 0; the seconds start one and a half spacings further right, and the
    // colon sits in the gap between them.
    auto minutes = forgeDigitsFromString(prefix, c.minutes, spacing);
    auto colon = newText(":", kCountdownSize, "");
    colon->setFillColor(1, 1, 1);
    colon->setPosition(0.75 * spacing, 0);
    auto seconds = forgeDigitsFromString(prefix, c.seconds, spacing);
    seconds->setPosition(1.5 * spacing + static_cast<double>(c.seconds.size() - 1) * spacing, 0);
    g->insert(minutes);
    g->insert(colon);
    g->insert(seconds);
    return g;
}

} // namespace game::factory

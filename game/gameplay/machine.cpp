/*
 * Runs the claw machine as a state machine: bus events change the state, and the frame step moves
 * the rig, tests the claw against the eggs, then carries or drops them. One module-level record
 * holds the layers, the eggs and the kinds won; initialize() replaces it and must come before
 * setMode(), which fills the egg layer made there. A release goes through stages: the button press
 * flags the egg, the frame step chooses between chute and pile, and tweens finish the move.
 */
#include "gameplay/machine.hpp"

#include "config/sharedGeometry.hpp"
#include "gameplay/claw.hpp"
#include "main/app.hpp"
#include "main/globals.hpp"
#include "utility/assetManager.hpp"
#include "utility/collision.hpp"
#include "utility/eventManager.hpp"

#include <algorithm>
#include <cmath>

namespace game::machine {

namespace {

constexpr double kEggScale = 0.6;
constexpr double kHitboxScale = 1.0;
// A missed egg lands on an egg of the pile whose centre is within this share of an egg's width
// from its own, resting this share of an egg's height above it.
constexpr double kPileOverlap = 0.6;
constexpr double kPileStack = 0.55;

struct Machine {
    engine::GroupRef root, artLayer, clawLayer, eggLayer;
    std::map<std::string, engine::ObjectRef> assets;
    std::vector<std::shared_ptr<Egg>> eggs;
    std::vector<std::string> won;
    ClawState state = ClawState::Stopped;
    bool paused = false;
    std::string itemType, mode;
    int level = 0;
} m;

// The grab event names a display object, so the egg is found by the identity of its picture; null
// when no egg owns that picture.
std::shared_ptr<Egg> eggOf(const engine::ObjectRef& image) {
    for (const auto& e : m.eggs)
        if (e->image == image) return e;
    return nullptr;
}

// Shows the claw button's on image: the claw is ready again.
void makeButtonReady() {
    auto it = m.assets.find("button_claw");
    if (it == m.assets.end()) return;
    const auto& button = it->second;
    if (auto on = button->props["toggleOn"].asObject()) on->isVisible = true;
    if (auto off = button->props["toggleOff"].asObject()) off->isVisible = false;
}

void onMoveClaw(const engine::Event& e) {
    // Steering is ignored while the hook is moving or an egg is being let go, so it cannot
    // overwrite those states.
    if (m.state != ClawState::Left && m.state != ClawState::Right && m.state != ClawState::Stopped) return;
    const std::string& d = e.string("direction");
    if (d == "left") {
        m.state = ClawState::Left;
    } else if (d == "right") {
        m.state = ClawState::Right;
    } else {
        m.state = ClawState::Stopped;
        return;
    }
    // While the flag stays set, further move events do not start a second looping sound on top of
    // the first.
    if (!isPlayingClawMoveSound) {
        isPlayingClawMoveSound = true;
        dispatch("claw_move_sound", {{"loops", -1}});
    }
}

void onActivateClaw(const engine::Event&) {
    dispatch("button_click_sound");
    // Lowering needs an empty claw at rest, but a held egg can be let go in any state, even while
    // the hook is still rising.
    if (!claw::getHasItem() && m.state == ClawState::Stopped) {
        m.state = ClawState::MoveHookDown;
        claw::openClaw();
        dispatch("claw_detach_sound");
    } else if (auto egg = claw::getItem()) {
        dispatch("claw_release_sound");
        // The next frame step looks for this state together with the egg's dropped flag; both are
        // needed for the drop to be resolved.
        m.state = ClawState::DropItem;
        claw::openClaw();
        egg->dropped = true;
        claw::dropItem();
    }
}

void onGrabItem(const engine::Event& e) {
    auto egg = eggOf(e.object("target"));
    if (!egg) return;
    dispatch("grab_sound");
    claw::closeClaw();
    claw::setItem(egg);
    // Switching the state here ends the descent at the egg instead of at the turning depth.
    m.state = ClawState::MoveHookUp;
}

// Pass a pointer of the caller's own, not an element of m.eggs: the erase shifts the elements
// while it still compares against this reference.
void removeEgg(const std::shared_ptr<Egg>& egg) {
    if (egg->hitbox) egg->hitbox->removeSelf();
    if (egg->image) egg->image->removeSelf();
    m.eggs.erase(std::remove(m.eggs.begin(), m.eggs.end(), egg), m.eggs.end());
}

// Where an egg let go at its x comes to rest: on the floor of the pile, or on top of the highest
// egg of the pile under it, never sunk into one.
double pileTopUnder(const Egg& falling) {
    const double x = falling.image->x;
    const double width = falling.image->width() * std::fabs(falling.image->xScale);
    const double height = falling.image->height() * std::fabs(falling.image->yScale);
    // Y grows downward, so the smallest candidate is the highest support. For a falling egg drawn
    // 100 wide and 80 high, an egg 55 to the side counts and one 65 away does not; if the first
    // has its centre at y 700, the rest height is 700 - 0.55 * 80 = 656.
    double rest = geometry::kClawMissFloorY;
    for (const auto& e : m.eggs) {
        // Eggs that are held or still in flight give no support, and neither does the falling egg
        // itself.
        if (e.get() == &falling || e->pickedUp || e->dropped || !e->image) continue;
        if (std::fabs(e->image->x - x) >= kPileOverlap * width) continue;
        rest = std::min(rest, e->image->y - kPileStack * height);
    }
    // The tween may move the egg down but not up: one let go below the computed height stays where
    // it is.
    return std::max(rest, falling.image->y);
}

void resolveDrop(const std::shared_ptr<Egg>& egg) {
    // Leaving DropItem keeps the next frame from resolving this drop again, since the egg stays
    // flagged as dropped while it falls.
    m.state = ClawState::Stopped;
    auto& tw = rt().tweens();
    tw.delay({.time = 400, .tag = kTag, .onComplete = [] {
                  claw::closeClaw();
                  makeButtonReady();
              }});
    auto dropArea = asset("drop_area");
    // The callbacks hold the egg weakly, so they do nothing if it has been discarded before the
    // tween ends.
    const std::weak_ptr<Egg> weak = egg;
    if (dropArea && collision::isColliding(egg->hitbox, dropArea)) {
        // Down the chute: slide to its bottom, shrink away, and announce it.
        tw.to(egg->image, {.x = geometry::kClawChuteTarget.x, .y = geometry::kClawChuteTarget.y},
              {.time = 1000, .tag = kTag, .onComplete = [weak] {
                   auto e = weak.lock();
                   if (!e) return;
                   dispatch("win_sound");
                   // The kind is recorded before the shrinking starts, so a listener for
                   // "item_dropped" already finds it in getEggs().
                   m.won.push_back(e->kind);
                   rt().tweens().to(e->image, {.xScale = 0.1, .yScale = 0.1, .alpha = 0},
                                    {.time = 400, .tag = kTag, .onComplete = [weak] {
                                         if (auto gone = weak.lock()) removeEgg(gone);
                                         dispatch("item_dropped");
                                     }});
               }});
        return;
    }
    // Missed: back onto the pile, in front of the eggs it lands on, grabbable again once it
    // has landed.
    egg->image->toFront();
    egg->hitbox->toFront();
    tw.to(egg->image, {.y = pileTopUnder(*egg)}, {.time = 700, .tag = kTag, .onComplete = [weak] {
                                                      auto e = weak.lock();
                                                      if (!e) return;
                                                      e->dropped = false;
                                                      // The fall moved the picture alone, so the hit
                                                      // rectangle catches up here.
                                                      e->hitbox->setPosition(e->image->x, e->image->y);
                                                      dispatch("prize_fell_sound");
                                                  }});
}

void carryAndDrop() {
    const auto hitbox = claw::getHitbox();
    const auto eggs = m.eggs; // a drop may end the pass early, never while it walks
    for (const auto& egg : eggs) {
        if (egg->pickedUp && m.state != ClawState::DropItem && hitbox) {
            const engine::Bounds b = hitbox->contentBounds();
            // Eggs are drawn at 0.3 of their height, so 0.15 of it is half the drawn egg. A
            // picture 200 high is drawn 60 high and its centre goes 30 below the claw's hit area,
            // which hangs its top at about the claw's lower edge.
            const double x = b.centre().x, y = b.yMax + 0.15 * egg->image->height();
            egg->image->setPosition(x, y);
            egg->hitbox->setPosition(x, y);
        } else if (egg->dropped && m.state == ClawState::DropItem) {
            resolveDrop(egg);
        }
    }
}

} // namespace

const char* stateName(ClawState s) {
    switch (s) {
    case ClawState::Stopped:
        return "stopped";
    case ClawState::Left:
        return "left";
    case ClawState::Right:
        return "right";
    case ClawState::MoveHookDown:
        return "move_hook_down";
    case ClawState::MoveHookUp:
        return "move_hook_up";
    case ClawState::DropItem:
        return "drop_item";
    }
    return "";
}

void initialize(const engine::GroupRef& parent) {
    auto& d = rt().display();
    // A fresh record also clears the pause flag, the won kinds and the state left by an earlier
    // game.
    m = Machine{};
    m.root = d.newGroup(parent);
    m.root->name = "machine";
    m.artLayer = d.newGroup(m.root);
    m.clawLayer = d.newGroup(m.root);
    m.eggLayer = d.newGroup(m.root);
    m.artLayer->name = "art";
    m.clawLayer->name = "clawLayer";
    m.eggLayer->name = "eggs";

    m.assets = assetManager::getAssets("gameplay/machine", m.artLayer);
    claw::initialize(m.clawLayer);
    if (auto top = asset("top")) m.clawLayer->insert(top); // covers the rig

    eventManager::addListener("move_claw", engine::makeListener(onMoveClaw), kTag);
    eventManager::addListener("activate_claw", engine::makeListener(onActivateClaw), kTag);
    eventManager::addListener("enterFrame", engine::makeListener([](const engine::Event&) { update(); }),
                              kTag);
    eventManager::addListener("grab_item", engine::makeListener(onGrabItem), kTag);
}

void setItemType(const std::string& itemType) {
    m.itemType = itemType;
}

void setMode(const std::string& mode, int level) {
    m.mode = mode;
    m.level = level;
    m.eggs.clear();
    m.eggLayer->toFront();
    auto& d = rt().display();
    auto& random = rt().random();
    // With up to ten eggs the index below reaches 9, so the slot table needs at least ten entries.
    const int n = static_cast<int>(random.integer(8, 10));
    for (int i = 0; i < n; ++i) {
        const std::string kind(geometry::kEggKinds[static_cast<size_t>(random.integer(1, 9) - 1)]);
        const std::string file = "assets/images/eggs/" + kind + "_full.png";
        auto egg = std::make_shared<Egg>();
        egg->kind = kind;
        egg->image = d.newImage(nullptr, file);
        const geometry::Point slot = geometry::kClawEggSlots[static_cast<size_t>(i)];
        egg->image->name = kind;
        egg->image->setScale(kEggScale, kEggScale);
        egg->image->setPosition(slot.x, slot.y);
        egg->image->rotation = static_cast<double>(random.integer(-30, 30));
        const double w = egg->image->width(), h = egg->image->height();
        // Sized from the unscaled picture: one of 200 by 300 gets a rectangle of 50 by 225, which
        // the halving below brings to 25 by 112.5, while the egg itself is drawn 60 by 90.
        egg->hitbox = d.newRect(nullptr, slot.x, slot.y, 0.25 * w, 0.75 * h);
        egg->hitbox->name = kind + "_hitbox";
        egg->hitbox->alpha = 0.01;
        egg->hitbox->setScale(kHitboxScale, kHitboxScale);
        // Both halve: the egg ends at 0.3, its hitbox at 0.5.
        egg->image->setScale(egg->image->xScale / 2, egg->image->yScale / 2);
        egg->hitbox->setScale(egg->hitbox->xScale / 2, egg->hitbox->yScale / 2);
        m.eggLayer->insert(egg->image);
        m.eggLayer->insert(egg->hitbox);
        m.eggs.push_back(egg);
    }
    // Together the two shifts raise the layer by 0.01 of the design height.
    m.eggLayer->y -= 0.02 * geometry::kDesignHeight;
    m.eggLayer->y += 0.01 * geometry::kDesignHeight;
}

void update() {
    if (m.paused || !m.root || m.root->isRemoved()) return;
    auto hook = claw::getHookGroup();
    if (!hook) return;
    // Letting an egg go in mid-rise leaves the state stopped with the hook still down; this takes
    // the rise up again.
    if (m.state == ClawState::Stopped && hook->y != 0) m.state = ClawState::MoveHookUp;

    claw::shift(m.state == ClawState::Left ? -1 : m.state == ClawState::Right ? 1 : 0);
    if (m.state == ClawState::MoveHookDown) {
        claw::moveHookDown();
        // The block below sees the new state at once, so the first step up happens in the same
        // frame.
        if (hook->y >= geometry::kClawHookTurnDepth) m.state = ClawState::MoveHookUp;
    }
    if (m.state == ClawState::MoveHookUp) {
        claw::moveHookUp();
        if (hook->y <= 0) {
            // A step may carry the hook past the top. Without setting it back to exactly 0, the
            // check for a stopped hook above would start another rise on the next frame.
            hook->y = 0;
            m.state = ClawState::Stopped;
            claw::closeClaw();
            makeButtonReady();
        }
    }

    // Rebuilt on each step that gets this far, so the collision check works with the egg flags as
    // they stand after this frame's movement.
    std::vector<collision::ClawPrize> prizes;
    prizes.reserve(m.eggs.size());
    for (const auto& e : m.eggs)
        prizes.push_back({e->image, e->hitbox, e->pickedUp, e->dropped});
    collision::checkItemsCollidingWithClaw(claw::getHitbox(), prizes);

    carryAndDrop();
}

void pause() {
    m.paused = true;
}
void resume() {
    m.paused = false;
}
void openClaw() {}
void closeClaw() {}
engine::GroupRef getGroup() {
    return m.root;
}
const std::vector<std::string>& getEggs() {
    return m.won;
}

void destroy() {
    // Pending tweens go first, because their callbacks still reach into the claw and the eggs.
    rt().tweens().cancelTag(kTag);
    claw::destroy();
    eventManager::removeAllEvents(kTag);
}

const std::vector<std::shared_ptr<Egg>>& eggs() {
    return m.eggs;
}
ClawState state() {
    return m.state;
}
engine::GroupRef eggLayer() {
    return m.eggLayer;
}
engine::ObjectRef asset(const std::string& name) {
    auto it = m.assets.find(name);
    return it == m.assets.end() ? nullptr : it->second;
}

} // namespace game::machine

/*
 * Builds the claw from its layout pictures and moves it: sideways as a whole, up and down by its
 * hook alone. The functions share one rig, which initialize must fill first; until then the
 * movement calls do nothing. The hook group sits inside the claw group, so a sideways step carries
 * hook, hitbox and body together. A held egg is only recorded and flagged here, not moved.
 */
#include "gameplay/claw.hpp"

#include "config/sharedGeometry.hpp"
#include "engine/Console.hpp"
#include "gameplay/egg.hpp"
#include "main/app.hpp"
#include "utility/assetManager.hpp"

#include <algorithm>

namespace game::claw {

namespace {

struct Rig {
    engine::GroupRef clawGroup, hookGroup, bodyGroup;
    engine::RectRef hitbox;
    std::shared_ptr<Egg> item;
} rig;

const char* const kHookParts[] = {"left_hand_closed", "right_hand_closed", "left_arm",
                                  "right_arm",        "claw_wire",         "base"};

} // namespace

void initialize(const engine::GroupRef& parent) {
    auto& d = rt().display();
    rig = Rig{};
    rig.clawGroup = d.newGroup(parent);
    rig.clawGroup->name = "claw";
    rig.hookGroup = d.newGroup(rig.clawGroup);
    rig.hookGroup->name = "hook";
    rig.bodyGroup = d.newGroup(rig.clawGroup);
    rig.bodyGroup->name = "body";

    auto parts = assetManager::getAssets("gameplay/claw", rig.bodyGroup);
    // Gives null for a name the layout lacks, so each use checks before touching the part.
    auto part = [&](const char* name) -> engine::ObjectRef {
        auto it = parts.find(name);
        return it == parts.end() ? nullptr : it->second;
    };
    if (auto left = part("left_hand_closed")) {
        left->setAnchor(0, 0);
        left->setPosition(geometry::kClawLeftHandCorner.x, geometry::kClawLeftHandCorner.y);
    }
    if (auto right = part("right_hand_closed")) {
        right->setAnchor(1, 0);
        right->setPosition(geometry::kClawRightHandCorner.x, geometry::kClawRightHandCorner.y);
    }
    // The parts were loaded into the body group; these go over to the hook group to travel with
    // it, and the rest keep their height.
    for (const char* name : kHookParts) {
        if (auto p = part(name)) {
            rig.hookGroup->insert(p);
        } else {
            engine::console::print(std::string("CLAW PART MISSING: ") + name + " in gameplay/claw");
        }
    }

    // The hitbox lies over the base: its unscaled width by 0.8 of its unscaled height.
    const auto base = part("base");
    // Without a base the hitbox is still made, 60 by 32 at the hook group's origin.
    const double w = base ? base->width() : 60, h = base ? base->height() : 40;
    rig.hitbox = d.newRect(rig.hookGroup, base ? base->x : 0, base ? base->y : 0, w, 0.8 * h);
    rig.hitbox->name = "claw_hitbox";
    rig.hitbox->alpha = 0.01;

    rig.clawGroup->setPosition(geometry::kClawTravelRight, geometry::kClawGroupY);
    rig.hookGroup->y = 0;
}

void openClaw() {}
void closeClaw() {}

engine::GroupRef getGroup() {
    return rig.clawGroup;
}
engine::GroupRef getHookGroup() {
    return rig.hookGroup;
}

void shift(int direction) {
    if (!rig.clawGroup) return;
    // The ends are 268.8 and -268.8, so a step right from the starting place changes nothing.
    rig.clawGroup->x = std::clamp(rig.clawGroup->x + direction * kStep, geometry::kClawTravelLeft,
                                  geometry::kClawTravelRight);
}

void setItem(const std::shared_ptr<Egg>& egg) {
    // Null doesn't release a held egg; dropItem does that.
    if (!egg) return;
    egg->pickedUp = true;
    rig.item = egg;
}

void dropItem() {
    if (!rig.item) return;
    rig.item->pickedUp = false;
    rig.item.reset();
}

std::shared_ptr<Egg> getItem() {
    return rig.item;
}
bool getHasItem() {
    return rig.item != nullptr;
}

void moveHookDown() {
    // No limit is applied to the depth, so the caller must count or check the steps.
    if (rig.hookGroup) rig.hookGroup->y += kHookStep;
}

void moveHookUp() {
    if (rig.hookGroup) rig.hookGroup->y -= kHookStep;
}

engine::ObjectRef getHitbox() {
    return rig.hitbox;
}

void destroy() {
    rig.item.reset();
}

} // namespace game::claw

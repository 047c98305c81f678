#pragma once
// Bounding-box hit tests on screen: two objects overlap when their content bounds (through
// every scale, rotation and group offset) overlap. Boxes that only touch count.

#include "engine/DisplayObject.hpp"

#include <vector>

namespace game::collision {

// True when the content bounds of a and b overlap, edges and corners included. A missing or
// removed object has no bounds on screen: that writes "INVALID" and answers false.
bool isColliding(const engine::ObjectRef& a, const engine::ObjectRef& b);

// One prize under the claw: the object named in "grab_item", its own hit rectangle, and the
// flags that keep a held or falling prize from being grabbed again.
struct ClawPrize {
    engine::ObjectRef target;
    engine::ObjectRef hitbox;
    bool pickedUp = false;
    bool dropped = false;
};

// Walks the prizes in order; the first whose hitbox overlaps the claw's hitbox and that is
// neither picked up nor dropped is announced with "grab_item" (`target` = that prize's
// target), and the answer is true. False when no prize qualifies.
bool checkItemsCollidingWithClaw(const engine::ObjectRef& clawHitbox, const std::vector<ClawPrize>& prizes);

} // namespace game::collision

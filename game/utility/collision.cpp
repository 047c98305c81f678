/*
 * Compares the content bounds of display objects and uses that test to let the claw announce at
 * most one prize per call.
 */
#include "utility/collision.hpp"

#include "engine/Console.hpp"
#include "main/app.hpp"

namespace game::collision {

namespace {

bool onScreen(const engine::ObjectRef& o) {
    return o && !o->isRemoved();
}

} // namespace

bool isColliding(const engine::ObjectRef& a, const engine::ObjectRef& b) {
    if (!onScreen(a) || !onScreen(b)) {
        engine::console::print("INVALID");
        return false;
    }
    const engine::Bounds p = a->contentBounds(), q = b->contentBounds();
    if (p.isEmpty() || q.isEmpty()) {
        engine::console::print("INVALID");
        return false;
    }
    // Boxes miss only when one ends strictly before the other starts: x ranges 0 to 10 and 10 to
    // 20 still collide.
    return !(p.xMax < q.xMin || p.xMin > q.xMax || p.yMax < q.yMin || p.yMin > q.yMax);
}

bool checkItemsCollidingWithClaw(const engine::ObjectRef& clawHitbox, const std::vector<ClawPrize>& prizes) {
    // Tested once up front, so a missing claw stays silent instead of printing "INVALID" for each
    // prize.
    if (!onScreen(clawHitbox)) return false;
    for (const ClawPrize& prize : prizes) {
        if (prize.pickedUp || prize.dropped) continue;
        if (!isColliding(clawHitbox, prize.hitbox)) continue;
        dispatch("grab_item", {{"target", prize.target}});
        return true;
    }
    return false;
}

} // namespace game::collision

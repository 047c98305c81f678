#pragma once
// The claw rig: a carriage that slides along the top of the cabinet, and under it a hook
// (wire, arms, hands, base) that the machine lowers and raises. It holds one egg at a time
// and has no timing or rules of its own. One rig at a time.

#include "engine/DisplayObject.hpp"

#include <memory>

namespace game {

struct Egg;

namespace claw {

inline constexpr double kStep = 6;      // units per sideways tick
inline constexpr double kHookStep = 18; // units per hook tick

void initialize(const engine::GroupRef& parent);
void openClaw();
void closeClaw();
engine::GroupRef getGroup();
engine::GroupRef getHookGroup();
// Moves the rig by direction (-1, 0, +1) steps, within its travel.
void shift(int direction);
void setItem(const std::shared_ptr<Egg>& egg);
void dropItem();
std::shared_ptr<Egg> getItem();
bool getHasItem();
void moveHookDown();
void moveHookUp();
engine::ObjectRef getHitbox();
void destroy();

} // namespace claw
} // namespace game

#pragma once
// The claw machine: builds the cabinet, fills it with 8 to 10 eggs, steers the claw rig from
// the claw control, lowers the hook on the claw button, grabs the first egg the claw touches
// and lets it go on the next press. An egg let go over the chute slides in and is announced
// with "item_dropped"; any other falls back onto the pile. One game at a time.
//
// This machine has no time limit: the game ends when the player wins or leaves.

#include "engine/DisplayObject.hpp"
#include "gameplay/egg.hpp"

#include <memory>
#include <string>
#include <vector>

namespace game::machine {

inline constexpr const char* kTag = "machine";

enum class ClawState { Stopped, Left, Right, MoveHookDown, MoveHookUp, DropItem };
const char* stateName(ClawState s);

void initialize(const engine::GroupRef& parent);
void setItemType(const std::string& itemType = {});
void setMode(const std::string& mode, int level = 0);
// The per-frame step.
void update();
void pause();
void resume();
void openClaw();
void closeClaw();
engine::GroupRef getGroup();
// The kinds of the eggs that went down the chute, in order.
const std::vector<std::string>& getEggs();
void destroy();

// What the machine holds, for tests and tools.
const std::vector<std::shared_ptr<Egg>>& eggs();
ClawState state();
engine::GroupRef eggLayer();
engine::ObjectRef asset(const std::string& name);

} // namespace game::machine

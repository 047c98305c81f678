#pragma once
// A prize egg in the claw machine: its picture, its own smaller hit rectangle, and the flags
// the rig and the machine set while it is held or falling.

#include "engine/DisplayObject.hpp"

#include <string>

namespace game {

struct Egg {
    std::string kind; // such as "egg_blue"
    engine::ImageRef image;
    engine::RectRef hitbox;
    bool pickedUp = false; // held by the claw
    bool dropped = false;  // let go, until it lands or vanishes
};

} // namespace game

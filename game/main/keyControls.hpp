#pragma once
// Keys and game-controller buttons press the buttons on the screen, through the same touches
// a finger makes, so every rule of the touch path holds: a popup's backdrop takes a key's
// press as it takes a finger's, a button reacts on release as it does to a finger, and a
// recording of the run holds the touches the keys made.
//
//   Escape, pad Back        a popup open: a press on its backdrop (what a tap beside the popup
//                           does); else the screen's pause button; else its home or map button
//   Return                  the menu's Play
//   Space, pad A            the claw's grab, coin roll's roll, the wheel's spin; plinko: drops
//                           the coin (where the arrows moved it)
//   Left, Right, stick, pad the claw control, held over to that side; plinko's coin along its
//                           rail; pinball's flippers
//   Left Shift, Z, pad LB   pinball's left flipper (held while the key is)
//   Right Shift, /, pad RB  pinball's right flipper
//
// One touch at a time, as for the finger: a key pressed while another holds a touch lets the
// first go; a key does nothing while the mouse or a finger holds a touch, nor when its button
// is covered (by a popup, an ad) at every point.

#include "engine/Geometry.hpp"

#include <optional>
#include <string>

namespace game::keyControls {

// Listens for the engine's "key" events for the whole run (called by startup).
void initialize();

// Design units plinko's coin moves per frame while an arrow is held.
inline constexpr double kCoinStep = 12;
// How far the claw control is pushed to its side (it stops at its own limit).
inline constexpr double kClawPush = 200;

} // namespace game::keyControls

// Numbers of the pinball table that the generated art and the scene must agree on.
//
// The scene gives its bodies these shapes and the art generator draws the ball, the flippers,
// the posts, the bumpers and the holes around the same outlines, so that what the player sees
// is what the ball hits. Where the table's objects stand is the layout file's business
// ("game/pinball"); the art generator reads that file too when it draws the table under them.
// Design-space units (768 x 1136, y down), degrees clockwise. Header-only.
#pragma once

#include "config/sharedGeometry.hpp"

#include <array>

namespace game::pinballGeometry {

using geometry::Point;
using geometry::Size;

// ---------------------------------------------------------------------------------------------
// Ball and launch lane

inline constexpr Point kBallStart{725, 896};
inline constexpr Size kBallPicture{30, 30};
// The body is smaller than the picture: the picture's soft rim and shadow take no contacts.
inline constexpr double kBallRadius = 10;
inline constexpr double kBallDensity = 1;
inline constexpr double kBallFriction = 1;

// The lane the ball waits in; its two rails are walls of the layout on either side.
inline constexpr double kLaneLeft = 710, kLaneRight = 740;
// Where the waiting ball rests on the plunger (the bottom of the ball picture).
inline constexpr double kPlungerTop = kBallStart.y + kBallPicture.height / 2;

// ---------------------------------------------------------------------------------------------
// Bodies

inline constexpr double kHoleRadius = 35;
// A circular bumper's body radius as a share of its on-screen width.
inline constexpr double kBumperRadiusShare = 0.475;

// The upright posts' outline about their anchor point.
inline constexpr std::array<Point, 6> kPostOutline{
    {{-25, -85}, {0, -100}, {25, -85}, {25, 85}, {0, 100}, {-25, 85}}};

// Flipper outlines about their turning point. The bar lies just above the turning point,
// thick at the outer end and thin at the tip, so a flipper see-saws about a point nearer its
// tip than its outer end.
inline constexpr std::array<Point, 4> kFlipperLeftOutline{{{-80, -35}, {60, -25}, {60, -10}, {-80, -10}}};
inline constexpr std::array<Point, 4> kFlipperRightOutline{{{-70, -20}, {60, -35}, {60, -15}, {-75, -10}}};

// Flipper pictures: the box the picture covers about the turning point. The layout gives each
// flipper this size and the anchor kFlipperPictureAnchor(...), so the turning point is the
// object's position.
struct PictureBox {
    double left, top, right, bottom; // relative to the turning point
    constexpr double width() const { return right - left; }
    constexpr double height() const { return bottom - top; }
    constexpr double anchorX() const { return -left / width(); }
    constexpr double anchorY() const { return -top / height(); }
};
inline constexpr PictureBox kFlipperLeftPicture{-92, -46, 70, 14};
inline constexpr PictureBox kFlipperRightPicture{-86, -46, 72, 14};

// ---------------------------------------------------------------------------------------------
// Below the table

// The invisible floor under the screen: whatever falls off the table lands on it.
inline constexpr Point kGroundCentre{384, 1420};
inline constexpr Size kGroundSize{768, 60};

// ---------------------------------------------------------------------------------------------
// Top bar

// The score's digits: the last digit's right edge, the distance from digit to digit, the size.
inline constexpr Point kScoreRight{529, 38};
inline constexpr double kScoreDigitStep = 27.8;
inline constexpr double kScoreFontSize = 52;
// The dark window the digits stand in (the art draws it under them), wide enough for four.
inline constexpr double kScoreWindowLeft = 405, kScoreWindowRight = 545;
inline constexpr double kTopBarHeight = 84;
// The balls of the game, shown in the top bar between the pause button and the score's label.
inline constexpr Point kBallsLeftFirst{128, 42};
inline constexpr double kBallsLeftStep = 40;
inline constexpr double kBallsLeftSize = 30;

} // namespace game::pinballGeometry

// The coin roll field: where the holes, walls, blocker, chute and displays are, and how big the
// pictures that show them are. The layout file "game/coinroll" places the objects at these
// numbers (a test holds the two together), and the art generator paints the field around them.
//
// Every roll starts at the chute, kCoinStart, and runs straight along the angle the swing had
// (0 straight up, -30 to +30 degrees). A hole at angle phi and distance D from kCoinStart
// catches every roll whose line passes within kHoleRadius + half the coin's width (27 + 12 =
// 39 units) of it, so its window of angles is phi +- asin(39 / D); whatever lies nearer takes
// the angles first. The field is laid out on that rule, for whole degrees:
//
//   angle   -30..-26 -25..-22 -21  -20..-19 -18..-16 -15..-13 -12..-11 -10..-9 -8..-4 -3   -2..2
//   value       2        2     post    3        3        4        5      post     10   post    3
//
// and the mirror image on the right. The holes of the top row (880 from the chute) split their
// angles at the midpoints between them; a post in front of the row between each 5 and its 10
// narrows the 5, and one standing behind the row, against the top rail, takes the one angle
// between a 10 and the middle 3 that no hole catches. So each 10 is five degrees wide: a person
// aiming at its middle is caught even when the press comes 60 ms late, and most of the presses
// that come later still land on a 5 or a 3. The holes down the sides step nearer one by one, so
// each takes the angles after the one above it. The side rails and the top rail close the field,
// so a roll at any angle, fractional ones included, ends at a hole, a post or a rail. Every
// whole degree lands well inside its window (0.3 degrees either way change nothing).
//
// The blocker patrols the row y = kBlockerStart.y between kBlockerStart.x and kBlockerPatrolX;
// rolls of up to about 21 degrees either side cross its row where it can be, so the 10s, the
// 5s and the centre are guarded by it, and only the low side holes are always open.
#pragma once

#include "config/config.hpp"
#include "config/sharedGeometry.hpp"

#include <array>

namespace game::coinrollGeometry {

using geometry::Point;
using geometry::Size;

// A rectangle centred on (x, y), turned by `rotation` degrees clockwise.
struct Box {
    double x, y;
    double width, height;
    double rotation;
};

struct Hole {
    double x, y;
    int score;
};

inline constexpr Size kField{config::kContentWidth, config::kContentHeight};

// The coin stands here in the chute, and every roll starts here. The whole field is placed
// from this point, high enough that the coin waiting in the chute stays clear of the banner
// at the bottom of the screen.
inline constexpr Point kCoinStart{384, 1006};

// The coin's frames: a coin on its rim seen from above, 24 thick and 70 across; the picture is
// a little wider than the rim to show some of the face as it spins.
inline constexpr Size kCoinFrameSize{36, 70};
inline constexpr int kCoinFrames = 8;
// Swung to its full 30 degrees, the coin's picture reaches h/2 cos 30 + w/2 sin 30 below its place.
static_assert(kCoinStart.y + 0.8660254 * kCoinFrameSize.height / 2 + 0.5 * kCoinFrameSize.width / 2 <=
              geometry::kDesignHeight - geometry::kBannerHeight);
inline constexpr double kCoinSpinMs = 400; // one whole turn of the frames

// The chute turns about the point at kChuteAnchor of its picture, which the scene moves
// kChuteDrop down from where the layout puts it: the layout places the chute kChuteDrop above
// the coin, so that it turns about the coin's own place.
inline constexpr Size kChuteSize{110, 250};
inline constexpr Point kChuteAnchor{0.5, 0.808};
inline constexpr double kChuteDrop = 130;
inline constexpr Point kChuteLayoutPos{kCoinStart.x, kCoinStart.y - kChuteDrop};

// Holes: the sensor circle and the picture around it.
inline constexpr double kHoleRadius = 27;
inline constexpr Size kHoleSize{60, 60};

// hole1 to hole15, left to right round the top.
inline constexpr std::array<Hole, 15> kHoles{{
    {108.3, 518.6, 2},  // -29.5 degrees, 560 away
    {106.2, 407.3, 2},  // -24.9, 660
    {112.5, 317.6, 3},  // -21.5, 740
    {132.9, 246.4, 3},  // -18.3, 800
    {160.0, 175.7, 4},  // -15.1, 860
    {216.1, 142.2, 5},  // -11, 880
    {292.0, 130.8, 10}, // -6, 880
    {384.0, 126.0, 3},  // 0, 880
    {476.0, 130.8, 10}, // 6, 880
    {551.9, 142.2, 5},  // 11, 880
    {608.0, 175.7, 4},  // 15.1, 860
    {635.1, 246.4, 3},  // 18.3, 800
    {655.5, 317.6, 3},  // 21.5, 740
    {661.8, 407.3, 2},  // 24.9, 660
    {659.7, 518.6, 2},  // 29.5, 560
}};

// wall1 to wall9: the side rails, the top rail, then the posts, each turned to face the chute.
inline constexpr Size kSideRailSize{40, 770};
inline constexpr Size kTopRailSize{768, 26};
inline constexpr Size kPostSize{10, 44};
inline constexpr Size kShortPostSize{10, 26};
inline constexpr std::array<Box, 9> kWalls{{
    {20, 472, kSideRailSize.width, kSideRailSize.height, 0},
    {748, 472, kSideRailSize.width, kSideRailSize.height, 0},
    {384, 97, kTopRailSize.width, kTopRailSize.height, 0},
    {337.2, 112.2, kPostSize.width, kPostSize.height, -3}, // -3 degrees, 895 away: behind the top row
    {430.8, 112.2, kPostSize.width, kPostSize.height, 3},
    {243.7, 167.7, kPostSize.width, kPostSize.height, -9.5}, // -9.5, 850
    {524.3, 167.7, kPostSize.width, kPostSize.height, 9.5},
    {131.5, 374.6, kShortPostSize.width, kShortPostSize.height, -21.8}, // -21.8, 680
    {636.5, 374.6, kShortPostSize.width, kShortPostSize.height, 21.8},
}};

// The blocker patrols from its start to kBlockerPatrolX and back. Its row lies beyond the end
// of the launch glide (y 606 at 0 degrees) and before every hole that it guards.
inline constexpr Size kBlockerSize{100, 40};
inline constexpr Point kBlockerStart{278, 537};
inline constexpr double kBlockerPatrolX = 490;

// Buttons and displays.
inline constexpr Size kRollButtonSize{160, 160};
inline constexpr Point kRollButtonPos{650, 926};
inline constexpr Size kSmallButtonSize{80, 80};
inline constexpr Point kMapButtonPos{56, 44};
inline constexpr Point kPauseButtonPos{712, 44};
inline constexpr Point kScorePos{389, 49};
inline constexpr Point kCoinsLeftPos{78, 956};

} // namespace game::coinrollGeometry

// The plinko board's fixed geometry, shared by the generated board art and the scene.
//
// The scene builds its invisible pegs, dividers, walls, ground and slot areas from these numbers
// and gives them their bodies; the art generator draws the same pegs, posts, pillars and pockets
// at the same places, so what the player sees is what the coin hits. Design units (768 x 1136,
// origin top left, y down). Header-only; the point and size types are the shared geometry's.
#pragma once

#include "config/sharedGeometry.hpp"

#include <array>
#include <cstddef>

namespace game::plinkoGeometry {

using geometry::kDesignHeight;
using geometry::kDesignWidth;
using geometry::Point;
using geometry::Size;

// ---------------------------------------------------------------------------------------------
// Pegs: two interleaved grids. Grid B sits half a column to the right of grid A and 36 units
// lower, so every row of B fills the gaps of the A row above it.

struct PegGrid {
    double firstX, firstY; // centre of the peg in column 0, row 0
    double columnStep, rowStep;
    int columns, rows;
};

inline constexpr PegGrid kGridA{127, 137, 85, 82, 7, 10};
inline constexpr PegGrid kGridB{169, 173, 85, 82, 6, 9};
inline constexpr double kPegRadius = 5;
inline constexpr std::size_t kPegCount =
    static_cast<std::size_t>(kGridA.columns * kGridA.rows + kGridB.columns * kGridB.rows);

// Every peg centre, grid A row by row, then grid B row by row.
inline constexpr std::array<Point, kPegCount> pegCentres() {
    std::array<Point, kPegCount> out{};
    std::size_t i = 0;
    for (const PegGrid& g : {kGridA, kGridB})
        for (int row = 0; row < g.rows; ++row)
            for (int col = 0; col < g.columns; ++col)
                out[i++] = {g.firstX + g.columnStep * col, g.firstY + g.rowStep * row};
    return out;
}

// ---------------------------------------------------------------------------------------------
// Walls, dividers, ground

inline constexpr std::array<double, 2> kWallXs{70, 700};
inline constexpr double kWallY = 0.48 * kDesignHeight; // 545.28
inline constexpr Size kWallSize{90, kDesignHeight};
// Inner faces of the two walls: the coin moves between them.
inline constexpr double kPlayLeft = kWallXs[0] + kWallSize.width / 2;  // 115
inline constexpr double kPlayRight = kWallXs[1] - kWallSize.width / 2; // 655

inline constexpr std::array<double, 7> kDividerXs{119, 208, 295, 384, 472, 560, 648};
inline constexpr double kDividerY = 981;
inline constexpr Size kDividerSize{10, 90};
inline constexpr double kDividerTop = kDividerY - kDividerSize.height / 2; // 936

inline constexpr Point kGroundCentre{kDesignWidth / 2, 0.922 * kDesignHeight}; // (384, 1047.392)
inline constexpr Size kGroundSize{kDesignWidth, 50};
inline constexpr double kGroundTop = kGroundCentre.y - kGroundSize.height / 2; // 1022.392

// ---------------------------------------------------------------------------------------------
// Slots, left to right: the centre of each scoring area and what a coin resting there is worth.

struct Slot {
    double x;
    int points;
};

inline constexpr std::array<Slot, 6> kSlots{{{161, 10}, {251, 3}, {340, 0}, {430, 20}, {516, 1}, {604, 5}}};
inline constexpr double kSlotY = 979;
inline constexpr Size kSlotAreaSize{70, 80};
inline constexpr double kSlotLabelSize = 36;

// ---------------------------------------------------------------------------------------------
// Coin, drop rail, lights, score window

inline constexpr double kCoinRadius = 22;
inline constexpr double kCoinSize = 2 * kCoinRadius;
// Where the coin waits before each drop (the layout places it here; the art draws its rail).
inline constexpr Point kCoinHome{384, 78};
// The coin's centre may be dragged from kDragMinX to kDragMaxX.
inline constexpr double kDragMinX = 138;
inline constexpr double kDragMaxX = 622;

// The chasing bulbs along the top edge: one strip picture per frame.
inline constexpr Point kLightsCentre{385, 24};
inline constexpr Size kLightsSize{540, 40};
inline constexpr int kLightsFrames = 3;
inline constexpr int kLightsBulbs = 18;

inline constexpr Point kScoreCentre{391, 1091};
inline constexpr double kScoreFontSize = 64;

// The two buttons (110 x 110) stand on the pillar feet, either side of the score.
inline constexpr Point kHomeButton{70, 1080};
inline constexpr Point kPauseButton{698, 1080};

} // namespace game::plinkoGeometry

// Numbers that the generated art and the game code must agree on.
//
// The art generator draws the board, the picker wheel, the claw cabinet and the eggs from these
// values, and the scenes place tokens, eggs and pieces with the same values, so a change here moves
// both sides together. Everything is in design-space units (768 x 1136, origin top left, y down)
// unless a name says otherwise. Header-only, no dependencies beyond the standard library.
#pragma once

#include "config/config.hpp"

#include <array>
#include <cstddef>
#include <string_view>

namespace game::geometry {

inline constexpr double kDesignWidth = config::kContentWidth;
inline constexpr double kDesignHeight = config::kContentHeight;

struct Point {
    double x;
    double y;
};

struct Size {
    double width;
    double height;
};

// ---------------------------------------------------------------------------------------------
// Map board

inline constexpr int kBoardSpaceCount = 68;

// Centre of the player token on board space n is kBoardSpaces[n - 1].
inline constexpr std::array<Point, kBoardSpaceCount> kBoardSpaces{{
    // background 1: spaces 1..14
    {300, 985},
    {483, 1040},
    {662, 976},
    {585, 786},
    {357, 773},
    {155, 681},
    {293, 552},
    {499, 628},
    {450, 450},
    {518, 278},
    {297, 292},
    {168, 142},
    {370, 72},
    {581, 92},
    // background 2: spaces 15..26
    {620, 1059},
    {424, 962},
    {213, 912},
    {228, 718},
    {512, 757},
    {616, 614},
    {412, 500},
    {574, 369},
    {533, 184},
    {359, 284},
    {180, 266},
    {153, 83},
    // background 3: spaces 27..40
    {236, 1045},
    {234, 869},
    {451, 912},
    {635, 867},
    {654, 685},
    {458, 596},
    {236, 656},
    {155, 491},
    {366, 445},
    {541, 395},
    {541, 198},
    {370, 179},
    {178, 193},
    {153, 51},
    // background 4: spaces 41..53
    {288, 1073},
    {332, 938},
    {541, 937},
    {430, 777},
    {211, 752},
    {213, 569},
    {506, 568},
    {658, 443},
    {480, 323},
    {255, 246},
    {172, 97},
    {405, 72},
    {614, 53},
    // background 5: spaces 54..68
    {564, 1056},
    {366, 1034},
    {251, 903},
    {414, 844},
    {585, 773},
    {405, 685},
    {209, 686},
    {90, 539},
    {303, 497},
    {539, 546},
    {451, 388},
    {220, 399},
    {130, 252},
    {324, 188},
    {524, 97},
}};

inline constexpr int kMapBackgroundCount = 5;

// First board space drawn on each background; background k holds the spaces from
// kBackgroundFirstSpace[k - 1] up to the next background's first space less one.
inline constexpr std::array<int, kMapBackgroundCount + 1> kBackgroundFirstSpace{1,  15, 27,
                                                                                41, 54, kBoardSpaceCount + 1};

inline constexpr Point boardSpace(int space) {
    return kBoardSpaces[static_cast<std::size_t>(space - 1)];
}

// Levels past the last space keep the token on the last space.
inline constexpr int spaceForLevel(int level) {
    if (level < 1) return 1;
    return level > kBoardSpaceCount ? kBoardSpaceCount : level;
}

// Background (1..5) that shows a given board space.
inline constexpr int backgroundForSpace(int space) {
    for (int k = 1; k < kMapBackgroundCount; ++k) {
        if (space < kBackgroundFirstSpace[static_cast<std::size_t>(k)]) return k;
    }
    return kMapBackgroundCount;
}

inline constexpr double kPlayerTokenSize = 90.0;

// ---------------------------------------------------------------------------------------------
// Game picker wheel

struct PickerSlot {
    std::string_view gameKey;
    // The wheel rests on this slot when its clockwise rotation, modulo 360, equals this angle.
    // The pointer sits straight above the wheel's centre, so the slot's picture is drawn at
    // (360 - angle) degrees clockwise from the top of the unrotated wheel.
    double angle;
};

inline constexpr std::array<PickerSlot, 5> kPickerSlots{{
    {"pinball", 0},
    {"coinroll", 72},
    {"plinko", 144},
    {"wheel", 216},
    {"claw", 288},
}};

// ---------------------------------------------------------------------------------------------
// Eggs

// All nine kinds, in the order the claw machine draws from.
inline constexpr std::array<std::string_view, 9> kEggKinds{
    "egg_blue",   "egg_gold",    "egg_green", "egg_orange",  "egg_pink",
    "egg_purple", "egg_rainbow", "egg_red",   "egg_sparkle",
};

// The eight kinds of the physics games and the prize wheel (no green), in their order.
inline constexpr std::array<std::string_view, 8> kPrizeGameEggKinds{
    "egg_blue", "egg_sparkle", "egg_purple", "egg_red", "egg_orange", "egg_gold", "egg_pink", "egg_rainbow",
};

// Sizes at which the egg pictures are drawn (the "_full" one is also the picture's own size).
inline constexpr Size kEggFullSize{357, 455};
inline constexpr Size kEggFoil1Size{357, 407};
inline constexpr Size kEggFoil2Size{438, 232};
inline constexpr Size kChocolateFullSize{357, 455};
inline constexpr Size kChocolatePiece1Size{500, 500};
inline constexpr Size kChocolatePiece2Size{209, 264};
inline constexpr Size kChocolatePiece3Size{232, 265};

// Offsets of the unwrapping pictures from the egg's centre, in units, not scaled with the egg.
inline constexpr Point kEggFoil1Offset{0, 10};
inline constexpr Point kEggFoil2Offset{5, 50};
inline constexpr Point kChocolatePiece1Offset{0, 0};
inline constexpr Point kChocolatePiece2Offset{21, -33};
inline constexpr Point kChocolatePiece3Offset{-20, -31};
// Scale at which the win popup shows its eggs; the offsets above only line up at this scale.
inline constexpr double kWinEggScale = 0.4;

// ---------------------------------------------------------------------------------------------
// Claw machine

inline constexpr int kClawEggSlotCount = 10;

// Egg centres in the egg layer, used in this order.
inline constexpr std::array<Point, kClawEggSlotCount> kClawEggSlots{{
    {207, 644},
    {300, 630},
    {440, 628},
    {312, 695},
    {516, 688},
    {330, 811},
    {414, 823},
    {562, 822},
    {641, 822},
    {600, 686},
}};

// Net upward shift of the egg layer after placement (0.02 up, then 0.01 down, of the height).
inline constexpr double kClawEggLayerLift = 11.36;
// An egg that goes down the chute slides to this point of the egg layer.
inline constexpr Point kClawChuteTarget{145, 844};
// A missed egg falls to this height in the egg layer.
inline constexpr double kClawMissFloorY = 795.2;

// Claw rig, in the claw group's own coordinates.
inline constexpr double kClawStep = 6.0;
inline constexpr double kClawHookStep = 18.0;
inline constexpr double kClawTravelRight = 268.8;
inline constexpr double kClawTravelLeft = kClawTravelRight - 537.6;
inline constexpr double kClawGroupY = -159.04;
inline constexpr double kClawHookTurnDepth = 568.0;
// Top-left corner of the left hand and top-right corner of the right hand.
inline constexpr Point kClawLeftHandCorner{297.984, 386.24};
inline constexpr Point kClawRightHandCorner{468.48, 386.24};

// ---------------------------------------------------------------------------------------------
// Ad banners

// The strip an ad banner takes across the top or bottom edge, over the scene. Networks serve a
// banner at its own size in points (320 x 50, or an adaptive one of about 50 to 60 on phones),
// not stretched with the game, so its share of the design height depends on the phone: 50 of
// 640 on a 16:9 phone (360 x 640 dp, 375 x 667 pt) is 89 units, the most on any phone sold
// now; 20:9 phones give it about 71. Screens that show a banner keep every control and
// everything the player aims out of this strip.
inline constexpr double kBannerHeight = 90;

// ---------------------------------------------------------------------------------------------
// Prize gallery

inline constexpr int kGalleryColumns = 5;
inline constexpr int kGalleryRows = 6;
inline constexpr double kGalleryCellSize = 110.0;
// Gallery overlay origin and, relative to it, the centre of column 0 / row 0 and the steps.
// The frame's lower edge meets the menu's bottom banner.
inline constexpr Point kGalleryOrigin{384, 552.5};
inline constexpr Point kGalleryFirstCell{-220, -370};
inline constexpr double kGalleryColumnStep = 115.0;
inline constexpr double kGalleryRowStep = 140.0;
inline constexpr Size kGalleryFrameSize{750, 987};
// The gallery's close button, on the frame's top right corner (relative to the origin).
inline constexpr Point kGalleryClose{333, -448};
inline constexpr double kGalleryCloseSize = 92.0;
// A first-step hint: a bubble with its text, and an arrow that points from it at its target.
inline constexpr Size kHintBubbleSize{440, 112};
inline constexpr Size kHintArrowSize{72, 84};

} // namespace game::geometry

// Numbers of the prize wheel game that its art and its scene must agree on.
//
// The art generator draws the wheel's eight segments, the pointer and the backdrop from these
// values, the layout file "game/wheel" places the pictures where they say, and the scene turns
// the wheel to the stop angles below. Angles are in degrees, clockwise on screen (y down), and
// measured from the +x axis unless a name says otherwise. Header-only.
#pragma once

#include "config/sharedGeometry.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace game::wheelGeometry {

using geometry::Point;
using geometry::Size;

struct Segment {
    std::string_view eggKind;
    // The wheel rests with this segment under the pointer when its rotation, modulo 360, is this.
    double stopAngle;
    // The plain colour of the segment's outer band, under the pointer's tip (0xRRGGBB).
    std::uint32_t bandColour;
};

inline constexpr std::array<Segment, 8> kSegments{{
    {"egg_blue", 0, 0x3a8ef0},
    {"egg_sparkle", 45, 0xb4bdd8},
    {"egg_purple", 90, 0x9a5cf0},
    {"egg_red", 135, 0xf0413c},
    {"egg_orange", 180, 0xff8a1f},
    {"egg_gold", 225, 0xffcf2a},
    {"egg_pink", 270, 0xff6fb5},
    {"egg_rainbow", 315, 0x4fd06a},
}};
inline constexpr double kSegmentSpan = 360.0 / kSegments.size();

// The wheel picture: a square, turned about its centre, which stands at kWheelCentre.
inline constexpr Point kWheelCentre{255, 466};
inline constexpr double kWheelPictureSize = 520;
// Radii in picture units from the centre: the outer edge of the rim, the rim's inner edge (where
// the segments end), and the inner edge of each segment's plain colour band.
inline constexpr double kRimOuterRadius = 252;
inline constexpr double kRimInnerRadius = 222;
inline constexpr double kBandInnerRadius = 182;
inline constexpr double kHubRadius = 44;

// The pointer ("wedge"): its pin is the anchor, and its tip reaches in towards the wheel's centre.
inline constexpr Size kWedgeSize{130, 120};
inline constexpr Point kWedgeAnchor{0.635, 0.311};
inline constexpr Point kWedgePosition{503, 365};
// Distance of the pointer's tip from the wheel's centre: inside the colour band, past the rim.
inline constexpr double kPointerTipRadius = 196;

// Direction from the wheel's centre to the pointer, in degrees.
inline double pointerAngle() {
    return std::atan2(kWedgePosition.y - kWheelCentre.y, kWedgePosition.x - kWheelCentre.x) * 180.0 / M_PI;
}

// A point at a distance and direction from the wheel's centre, on screen.
inline Point aroundWheel(double radius, double angleDegrees) {
    const double a = angleDegrees * M_PI / 180.0;
    return {kWheelCentre.x + radius * std::cos(a), kWheelCentre.y + radius * std::sin(a)};
}

// The pointer's tip on screen, and in the wedge picture's own pixels (origin top left).
inline Point pointerTip() {
    return aroundWheel(kPointerTipRadius, pointerAngle());
}
inline Point wedgeTipInPicture() {
    const Point tip = pointerTip();
    return {kWedgeAnchor.x * kWedgeSize.width + tip.x - kWedgePosition.x,
            kWedgeAnchor.y * kWedgeSize.height + tip.y - kWedgePosition.y};
}

// Direction of segment i's middle in the picture as drawn (the wheel at rotation 0). A wheel
// turned by r shows a picture direction d at d + r on screen, so the segment lands under the
// pointer when r is its stop angle.
inline double segmentMiddle(std::size_t i) {
    return pointerAngle() - kSegments[i].stopAngle;
}

// The segment that covers a direction of the picture as drawn, or of the screen with the wheel
// turned by `rotation`.
inline std::size_t segmentAt(double angleDegrees, double rotation = 0) {
    for (std::size_t i = 0; i < kSegments.size(); ++i) {
        const double off = std::remainder(angleDegrees - rotation - segmentMiddle(i), 360.0);
        if (std::fabs(off) <= kSegmentSpan / 2) return i;
    }
    return 0; // not reached: the segments cover the circle
}

// Where a won egg pops up (the wheel's hub), its scale there, and where the first and second come
// to rest, on the prize shelf at the right.
inline constexpr Point kEggPopPoint{255, 466};
inline constexpr double kEggScale = 0.5;
inline constexpr std::array<Point, 2> kEggRestPlaces{{{658, 401}, {658, 600}}};

// Centre of the spins-left number, and the window in the backdrop that it shows in.
inline constexpr Point kSpinsLeftPosition{662, 134};
inline constexpr Size kSpinsWindowSize{132, 96};

} // namespace game::wheelGeometry

#pragma once
// The publisher's own cross-promotion that the desktop's stand-in ad networks show: file
// names and sizes shared by the generated art and the code that draws the ads.

#include "config/sharedGeometry.hpp"

namespace game::adPromo {
inline constexpr const char* kBannerImage = "assets/images/ads/promo_banner.png";
inline constexpr const char* kInterstitialImage = "assets/images/ads/promo_interstitial.png";
inline constexpr const char* kCloseImage = "assets/images/ads/promo_close.png";
// The banner strip spans the design width at the height screens keep clear for banners.
inline constexpr double kBannerWidth = geometry::kDesignWidth;
inline constexpr double kBannerHeight = geometry::kBannerHeight;
// The interstitial's card, centred over the dimmed screen.
inline constexpr double kCardWidth = 640;
inline constexpr double kCardHeight = 920;
inline constexpr double kCloseSize = 88;
} // namespace game::adPromo

#pragma once
// The AdSense adapter, for the browser: the web's Ad Placement API for interstitials and a
// display ad unit for banners, behind the same rules as AdMob's (see unitAdapter.hpp). Its
// entry's "INT_ID" is the publisher id ("ca-pub-" and 16 digits), its "BANNER_ID" the display
// unit's slot id.

#include "adWaterfall/adapter.hpp"

namespace game::adsense {

// The runtime's name of the network behind the adapter.
inline constexpr const char* kNetwork = "adsense";

AdAdapter& adapter();

} // namespace game::adsense

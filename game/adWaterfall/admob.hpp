#pragma once
// The AdMob adapter: preloads an interstitial (always child-safe) and a banner, shows them
// when asked, and ends the waterfall's attempt with "adShown" when an ad closes or, once the
// network is up, when anything fails.

#include "adWaterfall/adapter.hpp"

namespace game::admob {

// The runtime's name of the network behind the adapter.
inline constexpr const char* kNetwork = "admob";

AdAdapter& adapter();

} // namespace game::admob

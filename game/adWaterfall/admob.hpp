#pragma once
// The AdMob adapter: preloads an interstitial (always child-safe) and a banner, shows them
// when asked, ends the waterfall's attempt with "adShown" when an ad closes, and reports the
// failure of a request it is serving with "adFailed" (a failure it hears with no request
// waiting is only logged). A hide also cancels a banner that is still loading. The rules are
// those of every network with ad units (unitAdapter.hpp).

#include "adWaterfall/adapter.hpp"

namespace game::admob {

// The runtime's name of the network behind the adapter.
inline constexpr const char* kNetwork = "admob";

AdAdapter& adapter();

} // namespace game::admob

#pragma once
// The AppLovin adapter: interstitials only. It preloads one, shows it when asked, ends the
// waterfall's attempt with "adShown" as soon as one is displayed, and reports the failure of
// a request it is serving with "adFailed"; a failure of its own preloads is only logged.

#include "adWaterfall/adapter.hpp"

namespace game::applovin {

inline constexpr const char* kNetwork = "applovin";

AdAdapter& adapter();

} // namespace game::applovin

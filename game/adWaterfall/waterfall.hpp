#pragma once
// The ad waterfall: interstitial requests try the networks of WATERFALL_ORDER one after the
// other until one shows an ad or all have failed; banners go to the first network with a
// banner unit; hides go to every network. Its listeners are on the bus for the whole run.
//
// Events heard: "showInterstitial", "showBannerAd" (isBottom), "hideAd", "adShown",
// "adFailed".

#include "adWaterfall/adapter.hpp"

#include <vector>

namespace game::waterfall {

// Reads WATERFALL_ORDER, initialises one adapter per entry and starts listening.
void initialize();

// The state, for tools and tests.
const std::vector<AdAdapter*>& networks();
// Position (from 1) of the network being tried; 0 when no attempt runs.
int attemptIndex();
bool attemptInProgress();

} // namespace game::waterfall

#pragma once
// The ad waterfall: interstitial requests try the networks of WATERFALL_ORDER one after the
// other until one shows an ad or all have failed; banners go to the first network with a
// banner unit; hides go to every network. Its listeners are on the bus for the whole run.
//
// Events heard: "showInterstitial", "showBannerAd" (isBottom), "hideAd", "adShown",
// "adFailed", and "coverAd" (target: a popup or the gallery, just opened). While anything
// announced by "coverAd" is still on screen, no network shows a banner: the banner is taken off
// through every adapter's hide, a banner asked for meanwhile waits, and the one the screen last
// asked for comes back (through the adapter's show) in the frame the last cover is gone. A tap
// meant for a popup can then never land on an ad.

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
// Whether a popup or the gallery keeps the banner off now.
bool bannerCovered();

} // namespace game::waterfall

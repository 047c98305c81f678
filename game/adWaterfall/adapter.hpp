#pragma once
// What the waterfall asks of every ad network adapter. Each adapter is a module with one
// instance, serving one entry of WATERFALL_ORDER, and wraps the engine's network of its name.

#include "engine/Value.hpp"

#include <string>

namespace game {

class AdAdapter {
public:
    virtual ~AdAdapter() = default;

    // Set by the waterfall when the adapter's entry has a banner unit.
    bool hasBanner = false;

    // Starts afresh: forgets every flag of a previous run and initialises the network.
    virtual void initialize(const std::string& intId, const std::string& bannerId) = 0;
    virtual void showInterstitial() = 0;
    // Only true means the bottom edge.
    virtual void showBannerAd(const engine::Value& isBottom) { (void)isBottom; }
    virtual void hideAd() {}
    virtual void loadIntAd(const engine::Value&) {}
    virtual void stopAds(const engine::Value&) {}
};

} // namespace game

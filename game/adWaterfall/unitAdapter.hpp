#pragma once
// An adapter for a network with ad units (AdMob on phones, AdSense in the browser): it
// preloads an interstitial (always child-safe) and a banner, shows them when asked, ends the
// waterfall's attempt with "adShown" when an ad closes, and reports the failure of a request
// it is serving with "adFailed" (a failure it hears with no request waiting is only logged).
// A hide also cancels a banner that is still loading. The network hears the player's sound
// switch from the start and whenever it is turned.

#include "adWaterfall/adapter.hpp"

#include <memory>
#include <optional>
#include <string>

namespace game {

class UnitAdapter : public AdAdapter {
public:
    // network: the runtime's name of the network behind the adapter.
    explicit UnitAdapter(const char* network) : network_(network) {}

    void initialize(const std::string& intId, const std::string& bannerId) override;
    void showInterstitial() override;
    void showBannerAd(const engine::Value& isBottom) override;
    void hideAd() override;

private:
    engine::AdNetwork& net() const;
    void onReport(const engine::AdReport& r);
    void failRequest(const engine::AdReport& r);
    void followSound();

    const char* network_;
    std::string intId_, bannerId_;
    bool hasInterstitial_ = false, hasBannerUnit_ = false;
    bool showInterstitialOnLoad_ = false, showBannerOnLoad_ = false;
    std::optional<engine::BannerEdge> pendingEdge_;
    std::shared_ptr<bool> soundFollower_; // the live sound hook's token
    bool soundOn_ = true;
};

} // namespace game

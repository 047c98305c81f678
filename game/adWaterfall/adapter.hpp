#pragma once
// What the waterfall asks of every ad network adapter. Each adapter is a module with one
// instance, serving one entry of WATERFALL_ORDER, and wraps the engine's network of its name.

#include "engine/AdNetwork.hpp"
#include "engine/Timer.hpp"
#include "engine/Value.hpp"

#include <functional>
#include <string>

namespace game {

class AdAdapter {
public:
    virtual ~AdAdapter() = default;

    // A request for an interstitial that hears nothing from the network for this long (game
    // time) counts as failed, so that a network that never answers cannot hold the waterfall.
    static constexpr double kAnswerTimeoutMs = 10000;

    // Set by the waterfall when the adapter's entry has a banner unit.
    bool hasBanner = false;

    // Starts afresh: forgets every flag of a previous run and initialises the network.
    virtual void initialize(const std::string& intId, const std::string& bannerId) = 0;
    virtual void showInterstitial() = 0;
    // Only true means the bottom edge.
    virtual void showBannerAd(const engine::Value& isBottom) { (void)isBottom; }
    // Takes the banner off the screen, and forgets one still loading: it is not shown later.
    virtual void hideAd() {}
    virtual void loadIntAd(const engine::Value&) {}
    virtual void stopAds(const engine::Value&) {}

protected:
    // The request being served, from showInterstitial until the network answers it.
    bool serving() const { return serving_; }
    // Starts serving a request: onSilence runs if no answer comes within kAnswerTimeoutMs.
    void beginServing(std::function<void()> onSilence);
    // The network has answered (displayed, failed): the clock stops; the request is still
    // being served until endServing.
    void heardAnswer();
    void endServing();
    // A new run: the clock of an earlier runtime is not this one's to cancel.
    void resetServing();
    // The failure a request that heard nothing counts as.
    static engine::AdReport noAnswer();

private:
    bool serving_ = false;
    engine::TimerId clock_ = 0;
};

} // namespace game

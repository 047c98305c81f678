#include "adWaterfall/waterfall.hpp"

#include "adWaterfall/admob.hpp"
#include "adWaterfall/adsense.hpp"
#include "adWaterfall/applovin.hpp"
#include "engine/Console.hpp"
#include "main/app.hpp"
#include "main/globals.hpp"

namespace game::waterfall {

namespace {

struct State {
    std::vector<AdAdapter*> networks;
    int index = 0;
    bool inProgress = false;
} state;

AdAdapter* adapterFor(const std::string& adType) {
    if (adType == "applovin") return &applovin::adapter();
    if (adType == "admob") return &admob::adapter();
    if (adType == "adsense") return &adsense::adapter();
    return nullptr;
}

void request() {
    if (state.inProgress) return; // requests are dropped, not queued
    state.index += 1;
    state.inProgress = true;
    if (state.index > static_cast<int>(state.networks.size())) {
        state.index = 0;
        state.inProgress = false;
        return;
    }
    // May come back here (through "adFailed") before it returns.
    state.networks[static_cast<size_t>(state.index - 1)]->showInterstitial();
}

void onShown(const engine::Event&) {
    state.index = 0;
    state.inProgress = false;
}

void onFailed(const engine::Event&) {
    // A failure with no request waiting (a network's own preload) moves nothing and shows
    // nothing; the adapter has logged it.
    if (!state.inProgress) return;
    state.inProgress = false;
    request();
}

void onBanner(const engine::Event& e) {
    for (AdAdapter* n : state.networks) {
        if (n->hasBanner) {
            n->showBannerAd(e.get("isBottom"));
            return;
        }
    }
}

void onHide(const engine::Event&) {
    for (AdAdapter* n : state.networks)
        n->hideAd();
}

struct Listener {
    const char* event;
    engine::Handler handler;
};

const std::vector<Listener>& listeners() {
    static const std::vector<Listener> all = {
        {"showInterstitial", engine::makeListener([](const engine::Event&) { request(); })},
        {"showBannerAd", engine::makeListener(onBanner)},
        {"hideAd", engine::makeListener(onHide)},
        {"adShown", engine::makeListener(onShown)},
        {"adFailed", engine::makeListener(onFailed)},
    };
    return all;
}

} // namespace

void initialize() {
    state = State{};
    for (const WaterfallEntry& entry : WATERFALL_ORDER) {
        AdAdapter* adapter = adapterFor(entry.adType);
        if (!adapter) {
            engine::console::print("UNKNOWN AD NETWORK: " + entry.adType + " (entry skipped)");
            continue;
        }
        adapter->hasBanner = !entry.BANNER_ID.empty();
        adapter->initialize(entry.INT_ID, entry.BANNER_ID);
        state.networks.push_back(adapter);
    }
    // Direct listeners for the whole run; a second start on the same bus does not double them.
    for (const Listener& l : listeners()) {
        rt().bus().removeEventListener(l.event, l.handler);
        rt().bus().addEventListener(l.event, l.handler);
    }
}

const std::vector<AdAdapter*>& networks() {
    return state.networks;
}
int attemptIndex() {
    return state.index;
}
bool attemptInProgress() {
    return state.inProgress;
}

} // namespace game::waterfall

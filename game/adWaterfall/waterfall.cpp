#include "adWaterfall/waterfall.hpp"

#include "adWaterfall/admob.hpp"
#include "adWaterfall/adsense.hpp"
#include "adWaterfall/applovin.hpp"
#include "engine/Console.hpp"
#include "main/app.hpp"
#include "main/globals.hpp"

#include <memory>
#include <optional>

namespace game::waterfall {

namespace {

struct State {
    std::vector<AdAdapter*> networks;
    int index = 0;
    bool inProgress = false;
    // The banner the screen asked for (its "isBottom"), kept while a cover hides it; none
    // after "hideAd".
    std::optional<engine::Value> wantedBanner;
    // What covers the game now (popups, the gallery); the banner stays off while any is
    // listed. One gone is let go at the next frame's look.
    std::vector<std::weak_ptr<engine::DisplayObject>> covers;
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

void showBanner(const engine::Value& isBottom) {
    for (AdAdapter* n : state.networks) {
        if (n->hasBanner) {
            n->showBannerAd(isBottom);
            return;
        }
    }
}

void hideEverywhere() {
    for (AdAdapter* n : state.networks)
        n->hideAd();
}

void onBanner(const engine::Event& e) {
    state.wantedBanner = e.get("isBottom");
    // Under a popup the banner waits: it shows once the cover is gone.
    if (state.covers.empty()) showBanner(*state.wantedBanner);
}

void onHide(const engine::Event&) {
    state.wantedBanner.reset();
    hideEverywhere();
}

bool coverLives(const std::weak_ptr<engine::DisplayObject>& w) {
    auto o = w.lock();
    return o && !o->isRemoved();
}

// A popup or the gallery opens: no banner may sit beside or under it, where the taps meant for
// it land. Every network takes its banner off through the adapters' own hide.
void onCover(const engine::Event& e) {
    engine::ObjectRef cover = e.object("target");
    if (!cover || cover->isRemoved()) return;
    const bool wasCovered = !state.covers.empty();
    state.covers.push_back(cover);
    if (!wasCovered) hideEverywhere();
}

// Covers are not closed by anyone in particular (most die with their scene's view): every frame
// looks whether one still lives, and the last one gone brings the banner back.
void checkCovers(const engine::Event&) {
    if (state.covers.empty()) return;
    std::erase_if(state.covers, [](const auto& w) { return !coverLives(w); });
    if (state.covers.empty() && state.wantedBanner) showBanner(*state.wantedBanner);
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
        {"coverAd", engine::makeListener(onCover)},
        {"enterFrame", engine::makeListener(checkCovers)},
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
bool bannerCovered() {
    return !state.covers.empty();
}
int attemptIndex() {
    return state.index;
}
bool attemptInProgress() {
    return state.inProgress;
}

} // namespace game::waterfall

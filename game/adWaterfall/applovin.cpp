/*
 * Turns interstitial requests into calls on the ad network and the network's reports into
 * "adShown" or "adFailed" events. A request shows a loaded ad at once; otherwise it starts a load
 * and leaves showOnLoad_ set, and the Loaded report then shows the ad. The base class's serving
 * state decides whether a failure is passed on.
 */
#include "adWaterfall/applovin.hpp"

#include "adWaterfall/reports.hpp"
#include "main/app.hpp"

namespace game::applovin {

namespace {

using engine::AdEvent;
using engine::AdKind;

class AppLovin : public AdAdapter {
public:
    void initialize(const std::string& intId, const std::string& bannerId) override {
        sdkKey_ = intId;
        bannerId_ = bannerId; // kept; AppLovin serves no banners here
        // The instance is static and outlives a run, so its flags must be cleared here.
        showOnLoad_ = false;
        resetServing();
        net().init(sdkKey_, false, [this](const engine::AdReport& r) { onReport(r); });
    }

    void showInterstitial() override {
        // Comes before any network call, so that a failure reported from within one finds the
        // request being served.
        beginServing([this] { failRequest(noAnswer()); });
        showOnLoad_ = true;
        if (net().isLoaded(AdKind::Interstitial)) {
            showOnLoad_ = false;
            net().show(AdKind::Interstitial);
        } else {
            net().load(AdKind::Interstitial, "");
        }
    }

private:
    static engine::AdNetwork& net() { return rt().ads().network(kNetwork); }

    void onReport(const engine::AdReport& r) {
        switch (r.event) {
        case AdEvent::Initialised:
            net().load(AdKind::Interstitial, "");
            break;
        case AdEvent::Loaded:
            if (r.kind == AdKind::Interstitial && showOnLoad_) {
                showOnLoad_ = false;
                net().show(AdKind::Interstitial);
            }
            break;
        case AdEvent::Displayed:
            // The request ends once the ad is on screen, so a failure of the preload started next
            // is not taken for its own.
            endServing();
            net().load(AdKind::Interstitial, "");
            dispatch("adShown");
            break;
        case AdEvent::Failed:
            failRequest(r);
            break;
        case AdEvent::Closed:
            break;
        }
    }

    // Every failure is logged; only one that ends a request being served moves the
    // waterfall on. A preload of the adapter's own that finds no fill concerns nobody.
    void failRequest(const engine::AdReport& r) {
        adReports::printFailure(kNetwork, r);
        // Keeps an ad that loads after the failure from being shown.
        showOnLoad_ = false;
        if (!serving()) return;
        // Ended before the event goes out, because a listener may start a new request before
        // dispatch returns.
        endServing();
        dispatch("adFailed");
    }

    std::string sdkKey_, bannerId_;
    bool showOnLoad_ = false;
};

} // namespace

AdAdapter& adapter() {
    static AppLovin instance;
    return instance;
}

} // namespace game::applovin

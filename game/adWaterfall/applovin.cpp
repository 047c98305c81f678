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
        showOnLoad_ = false;
        net().init(sdkKey_, false, [this](const engine::AdReport& r) { onReport(r); });
    }

    void showInterstitial() override {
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
            if (showOnLoad_) {
                showOnLoad_ = false;
                net().show(AdKind::Interstitial);
            }
            break;
        case AdEvent::Displayed:
            net().load(AdKind::Interstitial, "");
            dispatch("adShown");
            break;
        case AdEvent::Failed:
            adReports::printFailure(kNetwork, r);
            showOnLoad_ = false;
            dispatch("adFailed");
            break;
        case AdEvent::Closed:
            break;
        }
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

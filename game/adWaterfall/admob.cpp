#include "adWaterfall/admob.hpp"

#include "adWaterfall/reports.hpp"
#include "main/app.hpp"

namespace game::admob {

namespace {

using engine::AdEvent;
using engine::AdKind;
using engine::BannerEdge;

constexpr engine::AdLoadOptions kChildSafe{.childSafe = true};

class AdMob : public AdAdapter {
public:
    void initialize(const std::string& intId, const std::string& bannerId) override {
        intId_ = intId;
        bannerId_ = bannerId;
        hasInterstitial_ = !intId_.empty();
        hasBannerUnit_ = !bannerId_.empty();
        initPending_ = true;
        showInterstitialOnLoad_ = showBannerOnLoad_ = false;
        pendingEdge_.reset();
        // The network takes whichever unit there is as its application identifier.
        const std::string& appId = hasInterstitial_ ? intId_ : bannerId_;
        if (hasInterstitial_ || hasBannerUnit_)
            net().init(appId, false, [this](const engine::AdReport& r) { onReport(r); });
    }

    void showInterstitial() override {
        if (!hasInterstitial_) {
            dispatch("adFailed");
            return;
        }
        showInterstitialOnLoad_ = true;
        if (net().isLoaded(AdKind::Interstitial)) {
            showInterstitialOnLoad_ = false;
            net().show(AdKind::Interstitial);
        } else {
            net().load(AdKind::Interstitial, intId_, kChildSafe);
        }
    }

    void showBannerAd(const engine::Value& isBottom) override {
        if (!hasBannerUnit_) return;
        hideAd();
        const BannerEdge edge = isBottom.isBool() && isBottom.asBool() ? BannerEdge::Bottom : BannerEdge::Top;
        pendingEdge_ = edge;
        showBannerOnLoad_ = true;
        if (net().isLoaded(AdKind::Banner)) {
            showBannerOnLoad_ = false;
            net().show(AdKind::Banner, edge);
        } else {
            net().load(AdKind::Banner, bannerId_);
        }
    }

    void hideAd() override { net().hideBanner(); }

private:
    static engine::AdNetwork& net() { return rt().ads().network(kNetwork); }

    void onReport(const engine::AdReport& r) {
        switch (r.event) {
        case AdEvent::Initialised:
            initPending_ = false;
            if (hasBannerUnit_) net().load(AdKind::Banner, bannerId_);
            if (hasInterstitial_) net().load(AdKind::Interstitial, intId_, kChildSafe);
            break;
        case AdEvent::Loaded:
            if (r.kind == AdKind::Banner && showBannerOnLoad_) {
                showBannerOnLoad_ = false;
                if (hasBannerUnit_) net().show(AdKind::Banner, pendingEdge_.value_or(BannerEdge::Top));
                pendingEdge_.reset();
            } else if (showInterstitialOnLoad_) {
                // Any load serves a waiting interstitial, a banner's included.
                showInterstitialOnLoad_ = false;
                if (hasInterstitial_) net().show(AdKind::Interstitial);
            }
            break;
        case AdEvent::Closed:
            dispatch("adShown");
            if (r.kind != AdKind::Banner) net().load(AdKind::Interstitial, intId_, kChildSafe);
            break;
        case AdEvent::Failed:
            adReports::printFailure(kNetwork, r);
            showInterstitialOnLoad_ = false;
            // A failure ends the attempt rather than moving it on; before the network is up
            // there is no attempt of ours to end.
            if (!initPending_) dispatch("adShown");
            break;
        case AdEvent::Displayed:
            break;
        }
    }

    std::string intId_, bannerId_;
    bool hasInterstitial_ = false, hasBannerUnit_ = false;
    bool initPending_ = true;
    bool showInterstitialOnLoad_ = false, showBannerOnLoad_ = false;
    std::optional<BannerEdge> pendingEdge_;
};

} // namespace

AdAdapter& adapter() {
    static AdMob instance;
    return instance;
}

} // namespace game::admob

#include "adWaterfall/unitAdapter.hpp"

#include "adWaterfall/reports.hpp"
#include "main/app.hpp"
#include "main/globals.hpp"

namespace game {

namespace {

using engine::AdEvent;
using engine::AdKind;
using engine::BannerEdge;

constexpr engine::AdLoadOptions kChildSafe{.childSafe = true};

} // namespace

engine::AdNetwork& UnitAdapter::net() const {
    return rt().ads().network(network_);
}

void UnitAdapter::initialize(const std::string& intId, const std::string& bannerId) {
    intId_ = intId;
    bannerId_ = bannerId;
    hasInterstitial_ = !intId_.empty();
    hasBannerUnit_ = !bannerId_.empty();
    showInterstitialOnLoad_ = showBannerOnLoad_ = false;
    pendingEdge_.reset();
    resetServing();
    followSound();
    // The network takes whichever unit there is as its application identifier.
    const std::string& appId = hasInterstitial_ ? intId_ : bannerId_;
    if (hasInterstitial_ || hasBannerUnit_)
        net().init(appId, false, [this](const engine::AdReport& r) { onReport(r); });
}

void UnitAdapter::followSound() {
    // A second start lets the first start's hook go idle (on the same runtime or a runtime gone).
    if (soundFollower_) *soundFollower_ = false;
    soundFollower_ = std::make_shared<bool>(true);
    soundOn_ = !SOUND_MUTED;
    net().setSoundOn(soundOn_);
    rt().addFrameHook([this, live = soundFollower_](double) {
        if (!*live || soundOn_ == !SOUND_MUTED) return;
        soundOn_ = !SOUND_MUTED;
        net().setSoundOn(soundOn_);
    });
}

void UnitAdapter::showInterstitial() {
    if (!hasInterstitial_) {
        dispatch("adFailed");
        return;
    }
    beginServing([this] { failRequest(noAnswer()); });
    showInterstitialOnLoad_ = true;
    if (net().isLoaded(AdKind::Interstitial)) {
        showInterstitialOnLoad_ = false;
        net().show(AdKind::Interstitial);
    } else {
        net().load(AdKind::Interstitial, intId_, kChildSafe);
    }
}

void UnitAdapter::showBannerAd(const engine::Value& isBottom) {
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

void UnitAdapter::hideAd() {
    // A banner still loading was asked for by the screen that is going: it must not land
    // on the next one.
    showBannerOnLoad_ = false;
    pendingEdge_.reset();
    net().hideBanner();
}

void UnitAdapter::onReport(const engine::AdReport& r) {
    switch (r.event) {
    case AdEvent::Initialised:
        if (hasBannerUnit_) net().load(AdKind::Banner, bannerId_);
        if (hasInterstitial_) net().load(AdKind::Interstitial, intId_, kChildSafe);
        break;
    case AdEvent::Loaded:
        if (r.kind == AdKind::Banner) {
            if (!showBannerOnLoad_) break;
            showBannerOnLoad_ = false;
            if (hasBannerUnit_) net().show(AdKind::Banner, pendingEdge_.value_or(BannerEdge::Top));
            pendingEdge_.reset();
        } else if (showInterstitialOnLoad_) {
            // Only an interstitial's load serves a waiting interstitial.
            showInterstitialOnLoad_ = false;
            if (hasInterstitial_) net().show(AdKind::Interstitial);
        }
        break;
    case AdEvent::Displayed:
        // The attempt stays open while the ad is on screen, for as long as the player
        // reads it: the network has answered.
        if (r.kind == AdKind::Interstitial) heardAnswer();
        break;
    case AdEvent::Closed:
        if (r.kind == AdKind::Interstitial) endServing();
        dispatch("adShown");
        if (r.kind != AdKind::Banner) net().load(AdKind::Interstitial, intId_, kChildSafe);
        break;
    case AdEvent::Failed:
        if (r.kind == AdKind::Banner) {
            // A banner that cannot load is simply not shown; no interstitial depends on it.
            adReports::printFailure(network_, r);
            showBannerOnLoad_ = false;
            pendingEdge_.reset();
        } else {
            // An interstitial's failure, or the network's own (before it is up). It ends
            // the waiting request, if there is one, as a failure; one of the adapter's own
            // preloads failing concerns nobody.
            failRequest(r);
        }
        break;
    }
}

void UnitAdapter::failRequest(const engine::AdReport& r) {
    adReports::printFailure(network_, r);
    showInterstitialOnLoad_ = false;
    if (!serving()) return;
    endServing();
    dispatch("adFailed");
}

} // namespace game

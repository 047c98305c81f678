#include "engine/SimulatedAdNetwork.hpp"

#include "engine/Console.hpp"
#include "engine/Runtime.hpp"

#include <cmath>

namespace engine {

namespace {

// Takes the touch or tap (the interstitial's backdrop and the banner strip swallow input).
Handler swallow() {
    return makeHandler([](const Event&) { return true; });
}

constexpr double kBannerLabelSize = 18;
constexpr double kInterstitialLabelSize = 26;

} // namespace

SimulatedAdNetwork::SimulatedAdNetwork(Runtime& runtime, SimulatedAdOptions options)
    : rt_(runtime), opt_(std::move(options)) {}

SimulatedAdNetwork::~SimulatedAdNetwork() {
    *alive_ = false;
    if (interstitialShowing()) rt_.resume(kHoldReason);
    if (auto v = interstitialView_.lock()) v->removeSelf();
    if (auto v = bannerView_.lock()) v->removeSelf();
}

void SimulatedAdNetwork::report(double ms, AdReport r, std::function<void()> before) {
    std::weak_ptr<bool> alive = alive_;
    rt_.timers().performWithDelay(ms, [this, alive, r = std::move(r), before = std::move(before)] {
        auto a = alive.lock();
        if (!a || !*a) return;
        if (before) before();
        if (listener_) listener_(r);
    });
}

void SimulatedAdNetwork::init(const std::string&, bool, AdListener listener) {
    listener_ = std::move(listener);
    if (state_ != State::Idle) return; // started once; the new listener takes the reports
    state_ = State::Initialising;
    if (opt_.failInit) {
        report(opt_.initMs, {AdEvent::Failed, std::nullopt, "could not start"}, [this] {
            state_ = State::Idle;
            // Loads asked for while starting up fail with it.
            for (AdKind k : {AdKind::Banner, AdKind::Interstitial})
                if (slot(k).queued) {
                    slot(k).queued = false;
                    report(0, {AdEvent::Failed, k, "not initialised"});
                }
        });
        return;
    }
    report(opt_.initMs, {AdEvent::Initialised, std::nullopt, {}}, [this] {
        state_ = State::Ready;
        // Loads asked for while starting up begin now, as the real SDKs queue them.
        for (AdKind k : {AdKind::Banner, AdKind::Interstitial})
            if (slot(k).queued) {
                slot(k).queued = false;
                startLoad(k);
            }
    });
}

bool SimulatedAdNetwork::isLoaded(AdKind kind) const {
    return slot(kind).loaded;
}

void SimulatedAdNetwork::load(AdKind kind, const std::string&, AdLoadOptions options) {
    if (kind == AdKind::Interstitial) childSafeLoads_.push_back(options.childSafe);
    Slot& s = slot(kind);
    if (state_ == State::Idle) {
        report(0, {AdEvent::Failed, kind, "not initialised"});
    } else if (state_ == State::Initialising) {
        s.queued = true;
    } else if (s.loaded) {
        report(0, {AdEvent::Loaded, kind, {}});
    } else if (!s.loading) {
        startLoad(kind);
    }
}

void SimulatedAdNetwork::startLoad(AdKind kind) {
    slot(kind).loading = true;
    if (opt_.failLoads) {
        report(opt_.loadMs, {AdEvent::Failed, kind, "no fill"}, [this, kind] { slot(kind).loading = false; });
    } else {
        report(opt_.loadMs, {AdEvent::Loaded, kind, {}}, [this, kind] {
            slot(kind).loading = false;
            slot(kind).loaded = true;
        });
    }
}

void SimulatedAdNetwork::show(AdKind kind, BannerEdge edge) {
    if (!slot(kind).loaded) {
        report(0, {AdEvent::Failed, kind, "nothing loaded"});
        return;
    }
    if (kind == AdKind::Interstitial) {
        if (interstitialShowing()) {
            report(0, {AdEvent::Failed, kind, "one is already showing"});
            return;
        }
        interstitial_.loaded = false; // an interstitial is seen once
        drawInterstitial();
    } else {
        drawBanner(edge);
    }
    report(0, {AdEvent::Displayed, kind, {}});
}

void SimulatedAdNetwork::hideBanner() {
    if (auto v = bannerView_.lock()) v->removeSelf();
    bannerView_.reset();
}

bool SimulatedAdNetwork::interstitialShowing() const {
    auto v = interstitialView_.lock();
    return v && !v->isRemoved();
}

bool SimulatedAdNetwork::bannerShowing() const {
    auto v = bannerView_.lock();
    return v && !v->isRemoved();
}

std::optional<std::pair<double, double>> SimulatedAdNetwork::closeButtonCentre() const {
    if (!interstitialShowing()) return std::nullopt;
    return closeCentre_;
}

std::shared_ptr<Group> SimulatedAdNetwork::layer(std::weak_ptr<Group>& slot, bool front) {
    auto l = slot.lock();
    if (!l || l->isRemoved()) {
        l = rt_.display().newGroup(rt_.overlay());
        l->name = "ads." + opt_.displayName;
        slot = l;
    }
    // Every network keeps its banners in a group at the back of the overlay and its
    // interstitials in one at the front, so that no banner, drawn by whichever network and
    // whenever, ever covers an interstitial.
    if (front)
        l->toFront();
    else
        l->toBack();
    return l;
}

void SimulatedAdNetwork::addLabel(const std::shared_ptr<Group>& into, double x, double y, double anchorX,
                                  double anchorY, double size) {
    const std::string text = opt_.displayName + " test ad";
    auto plate = rt_.display().newRect(into, x, y, 0, 0);
    auto label = rt_.display().newText(into, text, x, y, opt_.creative.labelFont, size);
    plate->setSize(label->width() + size, label->height() + size * 0.3);
    plate->setAnchor(anchorX, anchorY);
    plate->setFillColor(0.16, 0.11, 0.24, 0.75);
    label->setAnchor(anchorX, anchorY);
    label->x = x + (anchorX < 0.5 ? size / 2 : -size / 2);
    label->y = y + (anchorY < 0.5 ? size * 0.15 : -size * 0.15);
    label->setFillColor(1, 1, 1);
}

void SimulatedAdNetwork::drawInterstitial() {
    auto& d = rt_.display();
    const double w = rt_.contentWidth(), h = rt_.contentHeight();
    auto view = d.newGroup(layer(interstitialLayer_, true));
    view->name = kInterstitialName;

    // The backdrop takes every touch and tap that the close button does not.
    auto back = d.newRect(view, w / 2, h / 2, w, h);
    back->setFillColor(0.16, 0.11, 0.24, 0.7);
    back->isHitTestable = true;
    back->addEventListener("touch", swallow());
    back->addEventListener("tap", swallow());

    auto promo = d.newImage(view, opt_.creative.interstitialImage);
    promo->setPosition(w / 2, h / 2);
    promo->name = "adPromo";

    // The close button inside the card's top right corner: clear of a banner at either edge
    // of the screen, and of the corner label.
    const Bounds card = promo->contentBounds();
    const double cx = card.xMax - kCloseMargin - kCloseSize / 2,
                 cy = card.yMin + kCloseMargin + kCloseSize / 2;
    closeCentre_ = std::make_pair(cx, cy);
    const double guard = kCloseSize / 2 + kCloseGuard;
    const std::string url = opt_.creative.clickUrl;
    promo->addEventListener("tap", makeHandler([this, url, cx, cy, guard](const Event& e) {
                                const double x = e.get("x").asNumber(), y = e.get("y").asNumber();
                                if (std::abs(x - cx) > guard || std::abs(y - cy) > guard)
                                    rt_.platform().openURL(url);
                                return true;
                            }));

    interstitialView_ = view;
    // On a phone the interstitial is the SDK's own activity: the game goes to the background
    // and stands still until the player comes back. Here the card covers a game that would
    // run on, so the game is held for as long as the card is up.
    rt_.suspend(kHoldReason);
    auto close = d.newImageRect(view, opt_.creative.closeImage, kCloseSize, kCloseSize);
    close->name = kCloseName;
    close->setPosition(cx, cy);
    std::weak_ptr<bool> alive = alive_;
    close->addEventListener("touch", swallow());
    close->addEventListener("tap", makeHandler([this, alive](const Event&) {
                                if (auto a = alive.lock(); a && *a) closeInterstitial();
                                return true;
                            }));

    addLabel(view, 16, h - 16, 0, 1, kInterstitialLabelSize);
}

void SimulatedAdNetwork::closeInterstitial() {
    if (auto v = interstitialView_.lock()) v->removeSelf();
    interstitialView_.reset();
    // The game goes on from this frame: its timers, tweens and physics step in this very frame.
    rt_.resume(kHoldReason);
    report(0, {AdEvent::Closed, AdKind::Interstitial, {}});
}

void SimulatedAdNetwork::drawBanner(BannerEdge edge) {
    hideBanner();
    auto& d = rt_.display();
    const double w = rt_.contentWidth(), h = rt_.contentHeight();
    auto view = d.newGroup(layer(bannerLayer_, false));
    view->name = kBannerName;
    view->props["edge"] = edge == BannerEdge::Bottom ? "bottom" : "top";

    auto strip = d.newImage(view, opt_.creative.bannerImage);
    strip->setSize(w, strip->height());
    const double stripH = strip->height();
    const double top = edge == BannerEdge::Bottom ? h - stripH : 0;
    strip->setPosition(w / 2, top + stripH / 2);
    strip->isHitTestable = true;
    strip->addEventListener("touch", swallow());
    const std::string url = opt_.creative.clickUrl;
    strip->addEventListener("tap", makeHandler([this, url](const Event&) {
                                rt_.platform().openURL(url);
                                return true;
                            }));
    addLabel(view, w - 8, top + 8, 1, 0, kBannerLabelSize);
    bannerView_ = view;
}

std::optional<SimulatedAdMode> parseSimulatedAdMode(const std::string& text) {
    if (text == "on") return SimulatedAdMode::On;
    if (text == "off") return SimulatedAdMode::Off;
    if (text == "fail-first") return SimulatedAdMode::FailFirst;
    if (text == "fail-all") return SimulatedAdMode::FailAll;
    return std::nullopt;
}

void installSimulatedAdNetworks(Runtime& runtime, SimulatedAdMode mode,
                                const std::vector<SimulatedNetworkName>& order,
                                const SimulatedAdCreative& creative) {
    runtime.ads().clear();
    if (mode == SimulatedAdMode::Off) return;
    for (size_t i = 0; i < order.size(); ++i) {
        SimulatedAdOptions o;
        o.displayName = order[i].displayName;
        o.creative = creative;
        o.failLoads = mode == SimulatedAdMode::FailAll || (mode == SimulatedAdMode::FailFirst && i == 0);
        runtime.ads().install(order[i].name, std::make_unique<SimulatedAdNetwork>(runtime, std::move(o)));
    }
}

} // namespace engine

/*
 * Turns ad requests into calls on a WebAdPage, and the page's callbacks into AdReports for the
 * listener. The state leads from Idle through Starting to Ready or Down, and loads asked for while
 * Starting wait for that outcome. Interstitials run as numbered breaks: show issues an id, and
 * beforeAd, afterAd and breakDone act only when theirs is the current one. The runtime is held
 * while a break is on screen.
 */
#include "engine/WebAdNetwork.hpp"

#include "engine/Console.hpp"
#include "engine/Runtime.hpp"

namespace engine {

BreakOutcome breakOutcome(const std::string& breakStatus) {
    // "dismissed" comes only from rewarded breaks: the player saw the ad and closed it.
    if (breakStatus == "viewed" || breakStatus == "dismissed") return BreakOutcome::Shown;
    // "notReady", "timeout", "error", "noAdPreloaded", "frequencyCapped", "ignored", "other",
    // "invalid", and whatever a later API adds: nothing was shown.
    return BreakOutcome::Failed;
}

WebAdNetwork::WebAdNetwork(Runtime& runtime, std::unique_ptr<WebAdPage> page, WebAdOptions options)
    : rt_(runtime), page_(std::move(page)), opt_(std::move(options)) {}

// Report timers are not cancelled here, so they check alive_ before touching the object. A hold
// still in force is released, or the runtime would stay suspended.
WebAdNetwork::~WebAdNetwork() {
    *alive_ = false;
    if (onScreen_) rt_.resume(kHoldReason);
    if (guard_) rt_.timers().cancel(guard_);
}

// Goes through a zero-delay timer, and listener_ is read when that fires: a report queued before a
// second init reaches the new listener.
void WebAdNetwork::report(AdReport r) {
    std::weak_ptr<bool> alive = alive_;
    rt_.timers().performWithDelay(0, [this, alive, r = std::move(r)] {
        auto a = alive.lock();
        if (a && *a && listener_) listener_(r);
    });
}

void WebAdNetwork::init(const std::string& accountId, bool testMode, AdListener listener) {
    listener_ = std::move(listener);
    if (state_ != State::Idle) return; // started once; the new listener takes the reports
    if (accountId.empty()) {
        state_ = State::Down;
        report({AdEvent::Failed, std::nullopt, "no publisher id"});
        return;
    }
    state_ = State::Starting;
    page_->start(accountId, testMode || opt_.test, soundOn_);
}

// A break asked for or on screen makes interstitials count as not loaded until breakDone or the
// guard clears breakId_.
bool WebAdNetwork::isLoaded(AdKind kind) const {
    if (state_ != State::Ready) return false;
    return kind == AdKind::Banner || breakId_ == 0;
}

void WebAdNetwork::load(AdKind kind, const std::string& unitId, AdLoadOptions) {
    if (kind == AdKind::Banner && !unitId.empty()) bannerUnit_ = unitId;
    switch (state_) {
    case State::Idle:
        report({AdEvent::Failed, kind, "not initialised"});
        break;
    case State::Down:
        report({AdEvent::Failed, kind, "the ad script is not available"});
        break;
    case State::Starting:
        // One flag per kind: several loads while starting give a single report.
        queued_[static_cast<int>(kind)] = true;
        break;
    case State::Ready:
        // The API preloads its breaks itself, and a display unit fills when it is shown.
        report({AdEvent::Loaded, kind, {}});
        break;
    }
}

void WebAdNetwork::show(AdKind kind, BannerEdge edge) {
    if (state_ != State::Ready) {
        report(
            {AdEvent::Failed, kind, state_ == State::Down ? "the ad script is not available" : "not ready"});
        return;
    }
    if (kind == AdKind::Banner) {
        // The height is passed as a share of the content height: 120 of 1200 would be 0.1.
        page_->showBanner(bannerUnit_, edge, opt_.bannerHeight / rt_.contentHeight());
        bannerShowing_ = true;
        report({AdEvent::Displayed, kind, {}});
        return;
    }
    if (onScreen_) {
        report({AdEvent::Failed, kind, "an ad is already on screen"});
        return;
    }
    // A break that never answered is given up: its late callbacks carry an old id.
    breakId_ = ++lastId_;
    // The id is stored first, so a callback made during this call already matches. If break 3 is
    // unanswered and show issues 4, breakDone(3) is ignored.
    page_->adBreak(breakId_, opt_.breakName);
}

void WebAdNetwork::hideBanner() {
    bannerShowing_ = false;
    page_->hideBanner();
}

void WebAdNetwork::setSoundOn(bool on) {
    if (on == soundOn_) return;
    soundOn_ = on;
    // Before the start the value is only stored; init hands it to the page.
    if (state_ == State::Starting || state_ == State::Ready) page_->setSound(on);
}

void WebAdNetwork::apiReady() {
    if (state_ != State::Starting) return;
    state_ = State::Ready;
    report({AdEvent::Initialised, std::nullopt, {}});
    for (AdKind k : {AdKind::Banner, AdKind::Interstitial}) {
        if (!queued_[static_cast<int>(k)]) continue;
        queued_[static_cast<int>(k)] = false;
        report({AdEvent::Loaded, k, {}});
    }
}

void WebAdNetwork::apiUnavailable(const std::string& why) {
    if (state_ == State::Down) return;
    const bool wasStarting = state_ == State::Starting;
    state_ = State::Down;
    if (wasStarting) report({AdEvent::Failed, std::nullopt, why});
    for (AdKind k : {AdKind::Banner, AdKind::Interstitial}) {
        if (!queued_[static_cast<int>(k)]) continue;
        queued_[static_cast<int>(k)] = false;
        report({AdEvent::Failed, k, why});
    }
    // A break still open gets its answer too, as a failure.
    if (breakId_) endBreak("error");
}

void WebAdNetwork::beforeAd(int id) {
    if (id != breakId_ || onScreen_) return;
    onScreen_ = true;
    rt_.suspend(kHoldReason);
    std::weak_ptr<bool> alive = alive_;
    guard_ = rt_.timers().performWithDelay(kOnScreenLimitMs, [this, alive, id] {
        auto a = alive.lock();
        if (!a || !*a) return;
        // This timer has fired, so letGo must not cancel it.
        guard_ = 0;
        if (id != breakId_) return;
        console::print("AD BREAK NEVER ENDED: taken as closed after " +
                       std::to_string(static_cast<int>(kOnScreenLimitMs / 1000)) + " s");
        endBreak("viewed");
    });
    report({AdEvent::Displayed, AdKind::Interstitial, {}});
}

// Only releases the runtime; the break stays current until breakDone brings its result.
void WebAdNetwork::afterAd(int id) {
    if (id == breakId_) letGo();
}

void WebAdNetwork::breakDone(int id, const std::string& breakStatus) {
    // breakId_ is 0 when no break is open, so an id of 0 would otherwise match.
    if (id != breakId_ || id == 0) return; // a break given up long ago
    endBreak(breakStatus);
}

void WebAdNetwork::letGo() {
    // Usually reached twice, from afterAd and endBreak; the flag keeps it to one resume per
    // suspend.
    if (!onScreen_) return;
    onScreen_ = false;
    if (guard_) rt_.timers().cancel(guard_);
    guard_ = 0;
    rt_.resume(kHoldReason);
}

void WebAdNetwork::endBreak(const std::string& breakStatus) {
    // Cleared first, so a late breakDone after the guard has ended the break cannot report it
    // twice.
    breakId_ = 0;
    letGo(); // adBreakDone always comes last, even where afterAd did not
    if (breakOutcome(breakStatus) == BreakOutcome::Shown)
        report({AdEvent::Closed, AdKind::Interstitial, {}});
    else
        report({AdEvent::Failed, AdKind::Interstitial, "breakStatus " + breakStatus});
}

} // namespace engine

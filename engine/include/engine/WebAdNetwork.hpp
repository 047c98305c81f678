#pragma once
// The web's ad network: the Ad Placement API (adBreak, adConfig; loaded with the AdSense
// script for a publisher id) for interstitials, and AdSense display ad units for banners,
// behind the engine's ad-network interface.
//
// The network talks to the page through WebAdPage: the browser build's page is JavaScript
// (web/ads.js, bound by engine/platform/BrowserAdPage), tests put a scripted one behind it.
// The page answers through the answer calls below, at any time (between frames, or from inside
// a call on the page); the network hands every report to its listener at the next frame's
// timer step, as every network does.
//
// Interstitials: show() asks the page for adBreak({type: 'next'}). Its beforeAd takes the
// runtime's interstitial hold (the game, and with it its sound, stands still) and reports
// Displayed; afterAd lets the hold go; adBreakDone's breakStatus decides the rest:
// Closed for a break that showed an ad, Failed (with the status) for every other. The API
// preloads by itself, so an interstitial counts as loaded whenever the API is ready and no
// break is under way. An ad on screen that never calls back is taken as closed after
// kOnScreenLimitMs, so that nothing can hold the game for ever.
// Banners: show() lays the page's display unit over the design's banner strip at the edge;
// hideBanner() takes it away. The page keeps it over the strip when the picture moves.

#include "engine/AdNetwork.hpp"
#include "engine/Timer.hpp"

#include <memory>
#include <string>

namespace engine {

class Runtime;

// What the waterfall hears of a break, by adBreakDone's breakStatus: an ad was shown
// ("viewed"; "dismissed", a rewarded ad closed early), or it was not (every other status,
// known or not).
enum class BreakOutcome { Shown, Failed };
BreakOutcome breakOutcome(const std::string& breakStatus);

class WebAdPage {
public:
    virtual ~WebAdPage() = default;
    // Loads the API's script for the publisher and configures it with
    // adConfig({preloadAdBreaks: 'on', sound}); test: the API's test mode (no real ads).
    // Answered by apiReady or apiUnavailable.
    virtual void start(const std::string& publisherId, bool test, bool soundOn) = 0;
    // adConfig({sound}).
    virtual void setSound(bool on) = 0;
    // adBreak({type: 'next', name, beforeAd, afterAd, adBreakDone}); its callbacks answer with
    // the same id.
    virtual void adBreak(int id, const std::string& name) = 0;
    // Shows the display unit over the design's banner strip at the edge: the design's whole
    // width, heightShare of its height.
    virtual void showBanner(const std::string& unitId, BannerEdge edge, double heightShare) = 0;
    virtual void hideBanner() = 0;
};

struct WebAdOptions {
    bool test = false;        // the API's test mode, whatever init is told
    double bannerHeight = 90; // the design's banner strip
    std::string breakName = "next-screen";
};

class WebAdNetwork : public AdNetwork {
public:
    // The runtime's hold while an ad break is on screen (the same as any interstitial's).
    static constexpr const char* kHoldReason = "interstitial";
    static constexpr double kOnScreenLimitMs = 180000;

    WebAdNetwork(Runtime& runtime, std::unique_ptr<WebAdPage> page, WebAdOptions options = {});
    ~WebAdNetwork() override;

    void init(const std::string& accountId, bool testMode, AdListener listener) override;
    bool isLoaded(AdKind kind) const override;
    void load(AdKind kind, const std::string& unitId, AdLoadOptions options = {}) override;
    void show(AdKind kind, BannerEdge edge = BannerEdge::Bottom) override;
    void hideBanner() override;
    void setSoundOn(bool on) override;

    // The page's answers.
    void apiReady();
    void apiUnavailable(const std::string& why); // the script did not load, or has no API
    void beforeAd(int id);
    void afterAd(int id);
    void breakDone(int id, const std::string& breakStatus);

    bool adOnScreen() const { return onScreen_; }
    bool bannerShowing() const { return bannerShowing_; }
    WebAdPage& page() { return *page_; }

private:
    enum class State { Idle, Starting, Ready, Down };
    void report(AdReport r);
    void letGo();
    void endBreak(const std::string& breakStatus);

    Runtime& rt_;
    std::unique_ptr<WebAdPage> page_;
    WebAdOptions opt_;
    State state_ = State::Idle;
    AdListener listener_;
    std::string bannerUnit_;
    bool soundOn_ = true;
    bool queued_[2] = {false, false}; // loads asked for while starting, by kind
    int breakId_ = 0;                 // the break under way; 0: none
    int lastId_ = 0;
    bool onScreen_ = false, bannerShowing_ = false;
    TimerId guard_ = 0; // the on-screen limit's timer
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace engine

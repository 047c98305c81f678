// The waterfall and its two adapters against scripted networks: every call the adapters make
// is logged, and each test delivers the network's reports itself, in the order it needs.
#include "GameFixture.hpp"

#include "adWaterfall/waterfall.hpp"
#include "engine/AdNetwork.hpp"
#include "main/globals.hpp"

#include <string>
#include <vector>

using namespace game;
using engine::AdEvent;
using engine::AdKind;
using testing_support::GameFixture;

namespace {

class ScriptedNetwork : public engine::AdNetwork {
public:
    std::vector<std::string> calls;
    bool loadedBanner = false, loadedInterstitial = false;
    engine::AdListener listener;

    void init(const std::string& id, bool testMode, engine::AdListener l) override {
        calls.push_back("init " + id + (testMode ? " test" : ""));
        listener = std::move(l);
    }
    bool isLoaded(AdKind k) const override { return k == AdKind::Banner ? loadedBanner : loadedInterstitial; }
    void load(AdKind k, const std::string& unit, engine::AdLoadOptions o) override {
        calls.push_back(std::string("load ") + engine::adKindName(k) + (unit.empty() ? "" : " " + unit) +
                        (o.childSafe ? " child-safe" : ""));
    }
    void show(AdKind k, engine::BannerEdge edge) override {
        std::string c = std::string("show ") + engine::adKindName(k);
        if (k == AdKind::Banner) c += edge == engine::BannerEdge::Bottom ? " bottom" : " top";
        calls.push_back(c);
    }
    void hideBanner() override { calls.push_back("hide"); }

    void say(AdEvent e, std::optional<AdKind> k = std::nullopt) { listener({e, k, "scripted"}); }
    void clear() { calls.clear(); }
};

} // namespace

class Ads : public GameFixture {
protected:
    ScriptedNetwork* applovin = nullptr;
    ScriptedNetwork* admob = nullptr;
    std::vector<std::string> heard; // "adShown" and "adFailed", in order

    // Starts the game on scripted networks; `order` replaces the start-up's WATERFALL_ORDER.
    void startOn(std::optional<std::vector<WaterfallEntry>> order = std::nullopt) {
        makeRuntime();
        auto a = std::make_unique<ScriptedNetwork>();
        auto m = std::make_unique<ScriptedNetwork>();
        applovin = a.get();
        admob = m.get();
        rt().ads().install("applovin", std::move(a));
        rt().ads().install("admob", std::move(m));
        game::startup(rt());
        if (order) {
            WATERFALL_ORDER = *order;
            applovin->clear();
            admob->clear();
            waterfall::initialize();
        }
        for (const char* name : {"adShown", "adFailed"})
            rt().bus().addEventListener(
                name, engine::makeListener([this, name](const engine::Event&) { heard.push_back(name); }));
    }
    // Both networks up, their preloads asked for, the logs cleared.
    void startInitialised() {
        startOn();
        applovin->say(AdEvent::Initialised);
        admob->say(AdEvent::Initialised);
        applovin->clear();
        admob->clear();
    }
    void request() { dispatch("showInterstitial"); }
    using Calls = std::vector<std::string>;
};

TEST_F(Ads, StartUpInitialisesBothNetworksAndTheirPreloadsFollow) {
    startOn();
    ASSERT_EQ(waterfall::networks().size(), 2u);
    EXPECT_FALSE(waterfall::networks()[0]->hasBanner);
    EXPECT_TRUE(waterfall::networks()[1]->hasBanner);
    EXPECT_EQ(applovin->calls, Calls{"init " + WATERFALL_ORDER[0].INT_ID});
    EXPECT_EQ(admob->calls, Calls{"init " + WATERFALL_ORDER[1].INT_ID}); // test mode off
    applovin->say(AdEvent::Initialised);
    admob->say(AdEvent::Initialised);
    EXPECT_EQ(applovin->calls.back(), "load interstitial");
    const std::string& intId = WATERFALL_ORDER[1].INT_ID;
    const std::string& bannerId = WATERFALL_ORDER[1].BANNER_ID;
    EXPECT_EQ(admob->calls, (Calls{"init " + intId, "load banner " + bannerId,
                                   "load interstitial " + intId + " child-safe"}));
    EXPECT_TRUE(heard.empty());
}

TEST_F(Ads, ARequestTriesAppLovinThenAdMobAndAfterBothFailStartsAgainWithAppLovin) {
    startInitialised();
    request();
    EXPECT_EQ(waterfall::attemptIndex(), 1);
    EXPECT_EQ(applovin->calls, Calls{"load interstitial"}); // nothing loaded yet: shown on load
    EXPECT_TRUE(admob->calls.empty());

    applovin->say(AdEvent::Failed, AdKind::Interstitial);
    EXPECT_EQ(heard, Calls{"adFailed"});
    EXPECT_EQ(waterfall::attemptIndex(), 2);
    ASSERT_EQ(admob->calls.size(), 1u);
    EXPECT_EQ(admob->calls[0], "load interstitial " + WATERFALL_ORDER[1].INT_ID + " child-safe");

    // AdMob's failure ends the attempt ("adShown") rather than moving it on.
    admob->say(AdEvent::Failed, AdKind::Interstitial);
    EXPECT_EQ(heard, (Calls{"adFailed", "adShown"}));
    EXPECT_EQ(waterfall::attemptIndex(), 0);
    EXPECT_FALSE(waterfall::attemptInProgress());

    applovin->clear();
    admob->clear();
    applovin->loadedInterstitial = true;
    request();
    EXPECT_EQ(applovin->calls, Calls{"show interstitial"});
    EXPECT_TRUE(admob->calls.empty());
    // Displayed ends the attempt at once and loads the next one.
    applovin->say(AdEvent::Displayed, AdKind::Interstitial);
    EXPECT_EQ(applovin->calls, (Calls{"show interstitial", "load interstitial"}));
    EXPECT_EQ(heard.back(), "adShown");
    EXPECT_FALSE(waterfall::attemptInProgress());
    applovin->say(AdEvent::Closed, AdKind::Interstitial);
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(Ads, WhenEveryNetworkReportsAdFailedTheRequestEndsIdle) {
    // AdMob without an interstitial unit fails from inside its showInterstitial.
    startOn(std::vector<WaterfallEntry>{{"applovin", "key", ""}, {"admob", "", "banner-unit"}});
    applovin->say(AdEvent::Initialised);
    request();
    applovin->say(AdEvent::Failed, AdKind::Interstitial);
    EXPECT_EQ(heard, (Calls{"adFailed", "adFailed"}));
    EXPECT_EQ(waterfall::attemptIndex(), 0);
    EXPECT_FALSE(waterfall::attemptInProgress());
    EXPECT_EQ(admob->calls, Calls{"init banner-unit"}); // the banner unit serves as its identifier
    applovin->clear();
    request();
    EXPECT_EQ(waterfall::attemptIndex(), 1);
    EXPECT_EQ(applovin->calls, Calls{"load interstitial"});
}

TEST_F(Ads, ARequestDuringAnAttemptIsDroppedNotDelayed) {
    startInitialised();
    request();
    request();
    request();
    EXPECT_EQ(applovin->calls, Calls{"load interstitial"});
    applovin->loadedInterstitial = true;
    applovin->say(AdEvent::Loaded, AdKind::Interstitial);
    applovin->say(AdEvent::Displayed, AdKind::Interstitial);
    EXPECT_EQ(applovin->calls, (Calls{"load interstitial", "show interstitial", "load interstitial"}));
    EXPECT_FALSE(waterfall::attemptInProgress());
    // A later load with no request waiting shows nothing.
    applovin->say(AdEvent::Loaded, AdKind::Interstitial);
    EXPECT_EQ(applovin->calls.size(), 3u);
}

TEST_F(Ads, BannersGoToAdMobAndAHideReachesIt) {
    startInitialised();
    admob->loadedBanner = true;
    dispatch("showBannerAd", {{"isBottom", true}});
    dispatch("hideAd");
    EXPECT_EQ(admob->calls, (Calls{"hide", "show banner bottom", "hide"}));
    EXPECT_TRUE(applovin->calls.empty());
}

TEST_F(Ads, OnlyIsBottomExactlyTrueMeansTheBottomEdge) {
    startInitialised();
    admob->loadedBanner = true;
    const std::vector<std::pair<engine::Fields, std::string>> cases = {
        {{{"isBottom", true}}, "bottom"}, {{}, "top"},
        {{{"isBottom", false}}, "top"},   {{{"isBottom", 1}}, "top"},
        {{{"isBottom", "true"}}, "top"},
    };
    for (const auto& [fields, edge] : cases) {
        admob->clear();
        dispatch("showBannerAd", fields);
        EXPECT_EQ(admob->calls, (Calls{"hide", "show banner " + edge})) << edge;
    }
}

TEST_F(Ads, ABannerNotYetLoadedIsShownAtThePendingEdgeWhenItLoads) {
    startInitialised();
    dispatch("showBannerAd", {{"isBottom", true}});
    dispatch("showBannerAd"); // the later request's edge wins
    EXPECT_EQ(admob->calls.back(), "load banner " + WATERFALL_ORDER[1].BANNER_ID);
    admob->clear();
    admob->loadedBanner = true;
    admob->say(AdEvent::Loaded, AdKind::Banner);
    EXPECT_EQ(admob->calls, Calls{"show banner top"});
    admob->say(AdEvent::Loaded, AdKind::Banner); // nothing waits any more
    EXPECT_EQ(admob->calls.size(), 1u);
}

TEST_F(Ads, ABannerLoadCompletingWhileAnInterstitialWaitsShowsTheInterstitial) {
    startInitialised();
    applovin->say(AdEvent::Failed, AdKind::Interstitial); // the waterfall moves to AdMob
    admob->clear();
    request(); // dropped: the attempt is open
    dispatch("adFailed");
    EXPECT_EQ(waterfall::attemptIndex(), 2);
    admob->say(AdEvent::Loaded, AdKind::Banner);
    EXPECT_EQ(admob->calls.back(), "show interstitial");
}

TEST_F(Ads, AnEmptyOrderEndsEveryRequestAtOnce) {
    startOn(std::vector<WaterfallEntry>{});
    request();
    dispatch("showBannerAd", {{"isBottom", true}});
    dispatch("hideAd");
    EXPECT_EQ(waterfall::attemptIndex(), 0);
    EXPECT_FALSE(waterfall::attemptInProgress());
    EXPECT_TRUE(applovin->calls.empty());
    EXPECT_TRUE(admob->calls.empty());
}

TEST_F(Ads, AnUnknownNetworkTypeIsSkipped) {
    startOn(std::vector<WaterfallEntry>{{"chartboost", "x", "y"}, {"admob", "int", "ban"}});
    ASSERT_EQ(waterfall::networks().size(), 1u);
    EXPECT_TRUE(waterfall::networks()[0]->hasBanner);
    request();
    EXPECT_EQ(waterfall::attemptIndex(), 1);
    EXPECT_EQ(admob->calls.back(), "load interstitial int child-safe");
}

TEST_F(Ads, AdShownWhileIdleChangesNothing) {
    startInitialised();
    dispatch("adShown");
    EXPECT_EQ(waterfall::attemptIndex(), 0);
    EXPECT_FALSE(waterfall::attemptInProgress());
    EXPECT_TRUE(applovin->calls.empty());
    EXPECT_TRUE(admob->calls.empty());
}

TEST_F(Ads, AnAdMobFailureBeforeInitialisationSendsNothingAfterwardsAdShown) {
    startOn();
    admob->say(AdEvent::Failed, AdKind::Banner);
    EXPECT_TRUE(heard.empty());
    admob->say(AdEvent::Initialised);
    admob->say(AdEvent::Failed, AdKind::Banner);
    EXPECT_EQ(heard, Calls{"adShown"});
}

TEST_F(Ads, AnAppLovinPreloadFailureRightAfterStartUpStartsAnAttempt) {
    startOn();
    applovin->say(AdEvent::Initialised);
    applovin->clear();
    applovin->say(AdEvent::Failed, AdKind::Interstitial);
    EXPECT_EQ(heard, Calls{"adFailed"});
    EXPECT_EQ(waterfall::attemptIndex(), 1);
    EXPECT_TRUE(waterfall::attemptInProgress());
    EXPECT_EQ(applovin->calls, Calls{"load interstitial"});
    // The interstitial shows as soon as one has loaded.
    applovin->loadedInterstitial = true;
    applovin->say(AdEvent::Loaded, AdKind::Interstitial);
    EXPECT_EQ(applovin->calls.back(), "show interstitial");
}

TEST_F(Ads, AnAdMobInterstitialThatClosesSendsAdShownAndLoadsTheNextChildSafe) {
    startInitialised();
    EXPECT_FALSE(waterfall::attemptInProgress());
    admob->say(AdEvent::Closed, AdKind::Interstitial);
    EXPECT_EQ(heard, Calls{"adShown"});
    EXPECT_EQ(admob->calls, Calls{"load interstitial " + WATERFALL_ORDER[1].INT_ID + " child-safe"});
    // A closed banner also ends an attempt but loads nothing.
    admob->clear();
    admob->say(AdEvent::Closed, AdKind::Banner);
    EXPECT_EQ(heard, (Calls{"adShown", "adShown"}));
    EXPECT_TRUE(admob->calls.empty());
}

TEST_F(Ads, TheAdMobAttemptStaysOpenWhileItsInterstitialIsOnScreen) {
    startInitialised();
    admob->loadedInterstitial = true;
    applovin->say(AdEvent::Failed, AdKind::Interstitial); // attempt on AppLovin...
    applovin->say(AdEvent::Failed, AdKind::Interstitial); // ...which fails: AdMob shows at once
    EXPECT_EQ(admob->calls, Calls{"show interstitial"});
    admob->say(AdEvent::Displayed, AdKind::Interstitial);
    EXPECT_TRUE(waterfall::attemptInProgress());
    admob->say(AdEvent::Closed, AdKind::Interstitial);
    EXPECT_FALSE(waterfall::attemptInProgress());
}

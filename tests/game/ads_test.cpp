// The waterfall and its two adapters against scripted networks: every call the adapters make
// is logged, and each test delivers the network's reports itself, in the order it needs.
#include "GameFixture.hpp"

#include "adWaterfall/waterfall.hpp"
#include "engine/AdNetwork.hpp"
#include "engine/Console.hpp"
#include "main/globals.hpp"

#include <string>
#include <vector>

using namespace game;
using engine::AdEvent;
using engine::AdKind;
using testing_support::GameFixture;

namespace {

// Nothing here answers by itself: a load only lands in the log, and isLoaded() keeps returning
// what the test put in the two flags. A test that wants an ad shown once it loads must set the
// flag first and then say Loaded, since neither of the two implies the other. A show does not
// clear the flag either.
class ScriptedNetwork : public engine::AdNetwork {
public:
    std::vector<std::string> calls;
    bool loadedBanner = false, loadedInterstitial = false;
    // Filled by init(), so say() works only once the start-up has initialised this network. A
    // second init() replaces it, and later reports go to the newer listener.
    engine::AdListener listener;

    void init(const std::string& id, bool testMode, engine::AdListener l) override {
        calls.push_back("init " + id + (testMode ? " test" : ""));
        listener = std::move(l);
    }
    bool isLoaded(AdKind k) const override { return k == AdKind::Banner ? loadedBanner : loadedInterstitial; }
    void load(AdKind k, const std::string& unit, engine::AdLoadOptions o) override {
        // An empty unit is left out together with its space. AppLovin's loads therefore log as
        // "load interstitial", while AdMob's carry the unit and, for interstitials, " child-safe".
        calls.push_back(std::string("load ") + engine::adKindName(k) + (unit.empty() ? "" : " " + unit) +
                        (o.childSafe ? " child-safe" : ""));
    }
    void show(AdKind k, engine::BannerEdge edge) override {
        std::string c = std::string("show ") + engine::adKindName(k);
        if (k == AdKind::Banner) c += edge == engine::BannerEdge::Bottom ? " bottom" : " top";
        calls.push_back(c);
    }
    void hideBanner() override { calls.push_back("hide"); }

    // Without a kind the report concerns the network as a whole, not one of its ads. The text
    // "scripted" comes back at the end of the console's failure line.
    void say(AdEvent e, std::optional<AdKind> k = std::nullopt) { listener({e, k, "scripted"}); }
    void clear() { calls.clear(); }
};

} // namespace

class Ads : public GameFixture {
protected:
    // Plain observers: startOn() hands both networks over to rt().ads(), which owns them from then
    // on. They are null until startOn() has run.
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
        // Both networks must be in place before startup(), because the start-up initialises them
        // and the tests find that "init" already in the logs.
        rt().ads().install("applovin", std::move(a));
        rt().ads().install("admob", std::move(m));
        game::startup(rt());
        if (order) {
            // The start-up has already built the waterfall from its own order. The logs are
            // cleared of that first init, then initialize() builds the adapters again from the
            // replaced order, so only the second init stays in the logs.
            WATERFALL_ORDER = *order;
            applovin->clear();
            admob->clear();
            waterfall::initialize();
        }
        // `name` is captured as a pointer, which stays valid after the loop because it points to a
        // string literal.
        for (const char* name : {"adShown", "adFailed"})
            rt().bus().addEventListener(
                name, engine::makeListener([this, name](const engine::Event&) { heard.push_back(name); }));
    }
    // Both networks up, their preloads asked for, the logs cleared.
    void startInitialised() {
        // Neither loaded flag is set here, so both preloads are still unanswered when a test
        // begins, and its first request finds nothing ready.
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
    // The adapters stand in the order of WATERFALL_ORDER: AppLovin first, without banners, then
    // AdMob with them.
    EXPECT_FALSE(waterfall::networks()[0]->hasBanner);
    EXPECT_TRUE(waterfall::networks()[1]->hasBanner);
    EXPECT_EQ(applovin->calls, Calls{"init " + WATERFALL_ORDER[0].INT_ID});
    EXPECT_EQ(admob->calls, Calls{"init " + WATERFALL_ORDER[1].INT_ID}); // test mode off
    // Until a network reports Initialised its log holds nothing but the init. The preloads are the
    // adapters' reaction to this event.
    applovin->say(AdEvent::Initialised);
    admob->say(AdEvent::Initialised);
    EXPECT_EQ(applovin->calls.back(), "load interstitial");
    const std::string& intId = WATERFALL_ORDER[1].INT_ID;
    const std::string& bannerId = WATERFALL_ORDER[1].BANNER_ID;
    // The whole log is compared, so the order counts too: the banner is asked for before the
    // interstitial, and only the interstitial's load is marked child-safe.
    EXPECT_EQ(admob->calls, (Calls{"init " + intId, "load banner " + bannerId,
                                   "load interstitial " + intId + " child-safe"}));
    EXPECT_TRUE(heard.empty());
}

TEST_F(Ads, ARequestTriesAppLovinThenAdMobAndAfterBothFailStartsAgainWithAppLovin) {
    startInitialised();
    request();
    // The index counts from 1: 1 is the first network of the order, 2 the second, and 0 means that
    // no attempt is running.
    EXPECT_EQ(waterfall::attemptIndex(), 1);
    EXPECT_EQ(applovin->calls, Calls{"load interstitial"}); // nothing loaded yet: shown on load
    EXPECT_TRUE(admob->calls.empty());

    // This single report does two things before say() returns: "adFailed" goes out on the bus, and
    // the waterfall asks the next network.
    applovin->say(AdEvent::Failed, AdKind::Interstitial);
    EXPECT_EQ(heard, Calls{"adFailed"});
    EXPECT_EQ(waterfall::attemptIndex(), 2);
    ASSERT_EQ(admob->calls.size(), 1u);
    EXPECT_EQ(admob->calls[0], "load interstitial " + WATERFALL_ORDER[1].INT_ID + " child-safe");

    // AdMob's failure is reported as one: the last network has failed, the waterfall is idle.
    admob->say(AdEvent::Failed, AdKind::Interstitial);
    EXPECT_EQ(heard, (Calls{"adFailed", "adFailed"}));
    EXPECT_EQ(waterfall::attemptIndex(), 0);
    EXPECT_FALSE(waterfall::attemptInProgress());

    applovin->clear();
    admob->clear();
    // With an interstitial ready, the request leads straight to a show, with no load before it.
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
    // Two failures and one "adShown" make three. AppLovin's Closed adds none, since Displayed has
    // already ended the attempt.
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(Ads, WhenEveryNetworkReportsAdFailedTheRequestEndsIdle) {
    // AdMob without an interstitial unit fails from inside its showInterstitial.
    startOn(std::vector<WaterfallEntry>{{"applovin", "key", ""}, {"admob", "", "banner-unit"}});
    applovin->say(AdEvent::Initialised);
    request();
    applovin->say(AdEvent::Failed, AdKind::Interstitial);
    // One report from AppLovin yields both events: the waterfall moves on to AdMob, which fails
    // without asking its network for anything, and no network is left after it.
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
    // These two arrive while the first request still waits for its load. They must neither ask for
    // another load nor be kept for later.
    request();
    request();
    EXPECT_EQ(applovin->calls, Calls{"load interstitial"});
    applovin->loadedInterstitial = true;
    applovin->say(AdEvent::Loaded, AdKind::Interstitial);
    applovin->say(AdEvent::Displayed, AdKind::Interstitial);
    // The last load is the preload that follows Displayed, not one of the dropped requests; the
    // idle check below tells the two apart.
    EXPECT_EQ(applovin->calls, (Calls{"load interstitial", "show interstitial", "load interstitial"}));
    EXPECT_FALSE(waterfall::attemptInProgress());
    // A later load with no request waiting shows nothing.
    applovin->say(AdEvent::Loaded, AdKind::Interstitial);
    EXPECT_EQ(applovin->calls.size(), 3u);
}

TEST_F(Ads, BannersGoToAdMobAndAHideReachesIt) {
    startInitialised();
    admob->loadedBanner = true;
    // Showing a banner begins with a hide, which is why the expected log opens with one before the
    // show. The closing "hide" is that of "hideAd".
    dispatch("showBannerAd", {{"isBottom", true}});
    dispatch("hideAd");
    EXPECT_EQ(admob->calls, (Calls{"hide", "show banner bottom", "hide"}));
    EXPECT_TRUE(applovin->calls.empty());
}

TEST_F(Ads, OnlyIsBottomExactlyTrueMeansTheBottomEdge) {
    startInitialised();
    admob->loadedBanner = true;
    // The number 1 and the string "true" count as top, just like a missing field: the value must
    // be the boolean true itself, without any conversion.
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
    // The banner is not loaded, so nothing can be shown yet and only the wanted edge is
    // remembered: bottom first, then top from the request without fields.
    dispatch("showBannerAd", {{"isBottom", true}});
    dispatch("showBannerAd"); // the later request's edge wins
    EXPECT_EQ(admob->calls.back(), "load banner " + WATERFALL_ORDER[1].BANNER_ID);
    admob->clear();
    admob->loadedBanner = true;
    admob->say(AdEvent::Loaded, AdKind::Banner);
    EXPECT_EQ(admob->calls, Calls{"show banner top"});
    // The first Loaded used up the waiting request. If it did not, each later load would bring the
    // banner up again without being asked.
    admob->say(AdEvent::Loaded, AdKind::Banner); // nothing waits any more
    EXPECT_EQ(admob->calls.size(), 1u);
}

TEST_F(Ads, OnlyAnInterstitialsLoadServesAWaitingInterstitial) {
    startInitialised();
    request();
    applovin->say(AdEvent::Failed, AdKind::Interstitial); // the waterfall moves to AdMob
    EXPECT_EQ(waterfall::attemptIndex(), 2);
    admob->clear();
    // AdMob now waits for an interstitial. A Loaded for the other kind must not be taken for the
    // answer, or a show would be tried with no interstitial ready.
    admob->say(AdEvent::Loaded, AdKind::Banner); // no banner waits either
    EXPECT_TRUE(admob->calls.empty());
    // A banner that fails to load does not end the waiting interstitial.
    admob->say(AdEvent::Failed, AdKind::Banner);
    // A second "adFailed" here would mean that the banner's failure had ended the interstitial's
    // attempt.
    EXPECT_EQ(heard, Calls{"adFailed"});
    admob->loadedInterstitial = true;
    admob->say(AdEvent::Loaded, AdKind::Interstitial);
    EXPECT_EQ(admob->calls, Calls{"show interstitial"});
}

TEST_F(Ads, AHideForgetsABannerStillLoading) {
    startInitialised();
    dispatch("showBannerAd", {{"isBottom", true}});
    // The hide has to drop the remembered request as well as the visible banner. Otherwise the
    // Loaded below would put a banner on a screen that asked for none.
    dispatch("hideAd"); // the next screen wants none
    admob->clear();
    admob->loadedBanner = true;
    admob->say(AdEvent::Loaded, AdKind::Banner);
    EXPECT_TRUE(admob->calls.empty());
}

TEST_F(Ads, AnEmptyOrderEndsEveryRequestAtOnce) {
    // An empty list is still a value for the optional, so the order is replaced by nothing at all,
    // whereas startOn() without an argument keeps the start-up's order.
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
    // The skipped entry takes up no place: AdMob is second in the order but first among the
    // adapters, so its attempt has index 1 below.
    startOn(std::vector<WaterfallEntry>{{"chartboost", "x", "y"}, {"admob", "int", "ban"}});
    ASSERT_EQ(waterfall::networks().size(), 1u);
    EXPECT_TRUE(waterfall::networks()[0]->hasBanner);
    request();
    EXPECT_EQ(waterfall::attemptIndex(), 1);
    EXPECT_EQ(admob->calls.back(), "load interstitial int child-safe");
}

TEST_F(Ads, AdShownWhileIdleChangesNothing) {
    startInitialised();
    // Sent by hand, with no network behind it: the event that ends an attempt must do no harm when
    // there is none to end.
    dispatch("adShown");
    EXPECT_EQ(waterfall::attemptIndex(), 0);
    EXPECT_FALSE(waterfall::attemptInProgress());
    EXPECT_TRUE(applovin->calls.empty());
    EXPECT_TRUE(admob->calls.empty());
}

TEST_F(Ads, AFailureWithNoRequestWaitingIsLoggedAndMovesNothing) {
    // Before the networks are up, and after: preloads of the adapters' own that find no fill.
    startOn();
    // The first pass runs before either network has reported Initialised, the second after both
    // have. The logs are cleared in each pass because the reports of the second one set off
    // preloads.
    for (bool up : {false, true}) {
        if (up) {
            applovin->say(AdEvent::Initialised);
            admob->say(AdEvent::Initialised);
        }
        applovin->clear();
        admob->clear();
        // Made anew for each pass, so the count below covers just this pass's three failures, one
        // line apiece.
        engine::console::Capture console;
        applovin->say(AdEvent::Failed, AdKind::Interstitial);
        admob->say(AdEvent::Failed, AdKind::Interstitial);
        admob->say(AdEvent::Failed); // the network itself
        EXPECT_TRUE(heard.empty()) << up;
        EXPECT_FALSE(waterfall::attemptInProgress()) << up;
        EXPECT_TRUE(applovin->calls.empty() && admob->calls.empty()) << up;
        ASSERT_EQ(console.lines().size(), 3u) << up;
        EXPECT_EQ(console.lines().front(), "AD FAILED applovin interstitial: scripted") << up;
    }
    // A stray "adFailed" on the bus does not start an attempt either.
    dispatch("adFailed");
    // `heard` is not checked here, because the test's own listener hears the stray event too.
    EXPECT_EQ(waterfall::attemptIndex(), 0);
    EXPECT_TRUE(applovin->calls.empty());
}

TEST_F(Ads, AnAdMobFailureBeforeItHasInitialisedEndsTheWaitingRequestAsAFailure) {
    startOn();
    applovin->say(AdEvent::Initialised);
    request();
    applovin->say(AdEvent::Failed, AdKind::Interstitial);
    EXPECT_EQ(waterfall::attemptIndex(), 2);
    // A failure without a kind ends the waiting interstitial here, since AdMob can no longer
    // answer it. AdMob is the last network, so the request ends as well and the waterfall is idle.
    admob->say(AdEvent::Failed); // it could not start
    EXPECT_EQ(heard, (Calls{"adFailed", "adFailed"}));
    EXPECT_FALSE(waterfall::attemptInProgress());
    applovin->clear();
    request(); // the next request is served again
    EXPECT_EQ(applovin->calls, Calls{"load interstitial"});
}

TEST_F(Ads, ARequestThatHearsNothingForTenSecondsCountsAsFailed) {
    startInitialised();
    request();
    // Stops 100 ms short of the limit, where the request must still be open. The next 200 ms carry
    // the clock 100 ms past it.
    rt().advance(AdAdapter::kAnswerTimeoutMs - 100);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(waterfall::attemptIndex(), 1);
    rt().advance(200);
    EXPECT_EQ(heard, Calls{"adFailed"});
    EXPECT_EQ(waterfall::attemptIndex(), 2); // AdMob is asked now
    // An interstitial on screen has answered: the attempt stays open while the player reads it.
    admob->loadedInterstitial = true;
    // The flag is set, so this Loaded serves the waiting request with a show. Displayed then
    // counts as the answer, and three further time limits pass without a failure.
    admob->say(AdEvent::Loaded, AdKind::Interstitial);
    admob->say(AdEvent::Displayed, AdKind::Interstitial);
    rt().advance(3 * AdAdapter::kAnswerTimeoutMs);
    EXPECT_EQ(heard, Calls{"adFailed"});
    EXPECT_TRUE(waterfall::attemptInProgress());
    admob->say(AdEvent::Closed, AdKind::Interstitial);
    // For AdMob "adShown" comes with Closed, not with Displayed.
    EXPECT_EQ(heard, (Calls{"adFailed", "adShown"}));
    // A load that finally comes for a request given up on shows nothing.
    request();
    // AppLovin is asked first again and says nothing, so its time runs out and the waterfall moves
    // on to AdMob. The Loaded below comes too late and must not put a second interstitial over
    // AdMob's.
    rt().advance(AdAdapter::kAnswerTimeoutMs + 100);
    applovin->clear();
    applovin->loadedInterstitial = true;
    applovin->say(AdEvent::Loaded, AdKind::Interstitial);
    EXPECT_TRUE(applovin->calls.empty());
}

TEST_F(Ads, AnAdMobInterstitialThatClosesSendsAdShownAndLoadsTheNextChildSafe) {
    startInitialised();
    EXPECT_FALSE(waterfall::attemptInProgress());
    // No attempt is running, yet the adapter still sends "adShown" and asks for the next
    // interstitial. AdMob reloads on Closed, whereas AppLovin does so on Displayed.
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
    request();
    applovin->say(AdEvent::Failed, AdKind::Interstitial); // AppLovin fails: AdMob shows at once
    EXPECT_EQ(admob->calls, Calls{"show interstitial"});
    admob->say(AdEvent::Displayed, AdKind::Interstitial);
    // The same event from AppLovin would have ended the attempt. Here it has to stay open until
    // Closed, so that no request can start another ad over the one on screen.
    EXPECT_TRUE(waterfall::attemptInProgress());
    admob->say(AdEvent::Closed, AdKind::Interstitial);
    EXPECT_FALSE(waterfall::attemptInProgress());
}

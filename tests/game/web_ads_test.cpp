// The browser's ads: the web network (the Ad Placement API and a display unit) behind the
// real waterfall and its AdSense adapter, on a scripted page that logs every call and whose
// answers each test gives, as the page's script would, between frames.
#include "GameFixture.hpp"

#include "adWaterfall/adsense.hpp"
#include "adWaterfall/waterfall.hpp"
#include "adWaterfall/webAccount.hpp"
#include "engine/Console.hpp"
#include "engine/WebAdNetwork.hpp"
#include "main/globals.hpp"

#include <algorithm>
#include <string>
#include <vector>

using namespace game;
using testing_support::GameFixture;

namespace {

using Calls = std::vector<std::string>;

class ScriptedPage : public engine::WebAdPage {
public:
    Calls calls;
    int lastBreak = 0;
    void start(const std::string& id, bool test, bool soundOn) override {
        calls.push_back("start " + id + (test ? " test" : "") + (soundOn ? " sound on" : " sound off"));
    }
    void setSound(bool on) override { calls.push_back(on ? "sound on" : "sound off"); }
    void adBreak(int id, const std::string& name) override {
        lastBreak = id;
        calls.push_back("adBreak next " + name);
    }
    void showBanner(const std::string& unit, engine::BannerEdge edge, double share) override {
        calls.push_back("banner " + unit + (edge == engine::BannerEdge::Bottom ? " bottom " : " top ") +
                        std::to_string(static_cast<int>(share * 1136 + 0.5)));
    }
    void hideBanner() override { calls.push_back("hide banner"); }
};

// Whether a console line begins with the text.
bool begins(const engine::console::Capture& c, const std::string& text) {
    return std::any_of(c.lines().begin(), c.lines().end(),
                       [&](const std::string& l) { return l.rfind(text, 0) == 0; });
}

constexpr const char* kPublisher = "ca-pub-1234567890123456";
constexpr const char* kSlot = "9876543210";

} // namespace

class WebAds : public GameFixture {
protected:
    engine::WebAdNetwork* net = nullptr;
    ScriptedPage* page = nullptr;
    Calls heard; // "adShown" and "adFailed", in order

    void startOn(const char* publisher = kPublisher) {
        makeRuntime();
        auto p = std::make_unique<ScriptedPage>();
        page = p.get();
        engine::WebAdOptions o;
        o.bannerHeight = 90;
        auto n = std::make_unique<engine::WebAdNetwork>(rt(), std::move(p), o);
        net = n.get();
        rt().ads().install(adsense::kNetwork, std::move(n));
        StartupOptions so;
        so.waterfallOrder = webAccount::order({publisher, kSlot, false});
        game::startup(rt(), so);
        for (const char* name : {"adShown", "adFailed"})
            rt().bus().addEventListener(
                name, engine::makeListener([this, name](const engine::Event&) { heard.push_back(name); }));
        rt().frame();
    }
    // The API up, the start-up's preloads answered.
    void startReady() {
        startOn();
        net->apiReady();
        rt().frame();
        rt().frame();
        page->calls.clear();
    }
    void request() {
        dispatch("showInterstitial");
        rt().frame(); // the network's answers reach the adapter at a frame
    }
    bool askedForABreak() const {
        return std::any_of(page->calls.begin(), page->calls.end(),
                           [](const std::string& c) { return c.rfind("adBreak", 0) == 0; });
    }
    bool held() { return rt().isHeld(engine::WebAdNetwork::kHoldReason); }
};

TEST_F(WebAds, TheBrowserWaterfallStartsTheApiForThePublisherWithTheSoundSwitch) {
    startOn();
    ASSERT_EQ(waterfall::networks().size(), 1u);
    EXPECT_TRUE(waterfall::networks()[0]->hasBanner);
    ASSERT_FALSE(page->calls.empty());
    EXPECT_EQ(page->calls.front(), std::string("start ") + kPublisher + " sound on");
    // The player's sound switch reaches the API as it is turned, and only then.
    page->calls.clear();
    dispatch("button_sound", {{"toggle", "off"}});
    rt().frame();
    rt().frame();
    dispatch("button_sound", {{"toggle", "on"}});
    rt().frame();
    EXPECT_EQ(page->calls, (Calls{"sound off", "sound on"}));
}

TEST_F(WebAds, EachBreakStatusIsHeardAsAPhoneNetworkWouldReportIt) {
    struct Case {
        const char* status;
        bool adOnScreen; // beforeAd and afterAd came round it
        const char* heard;
    };
    const Case cases[] = {
        {"viewed", true, "adShown"},
        {"dismissed", true, "adShown"},
        {"notReady", false, "adFailed"},
        {"timeout", false, "adFailed"},
        {"error", false, "adFailed"},
        {"noAdPreloaded", false, "adFailed"},
        {"frequencyCapped", false, "adFailed"},
        {"ignored", false, "adFailed"},
        {"other", false, "adFailed"},
        {"invalid", false, "adFailed"},
        {"someLaterStatus", false, "adFailed"},
    };
    startReady();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        heard.clear();
        page->calls.clear();
        request();
        ASSERT_EQ(page->calls, Calls{"adBreak next next-screen"});
        const int id = page->lastBreak;
        if (c.adOnScreen) {
            net->beforeAd(id);
            EXPECT_TRUE(held()); // the game and its sound stand still under the ad
            rt().advance(5000);
            EXPECT_TRUE(heard.empty()); // the attempt stays open while the ad is up
            net->afterAd(id);
            EXPECT_FALSE(held());
        }
        net->breakDone(id, c.status);
        EXPECT_TRUE(heard.empty()); // answers are delivered at the frame, never inside a call
        rt().frame();
        EXPECT_EQ(heard, Calls{c.heard});
        EXPECT_FALSE(held());
        EXPECT_FALSE(waterfall::attemptInProgress()); // AdSense is the last network either way
    }
    EXPECT_EQ(engine::breakOutcome("viewed"), engine::BreakOutcome::Shown);
    EXPECT_EQ(engine::breakOutcome(""), engine::BreakOutcome::Failed);
}

TEST_F(WebAds, ABreakThatNeverCallsBackFailsAtTheAnswerLimitAndItsLateAnswersAreIgnored) {
    startReady();
    request();
    const int first = page->lastBreak;
    rt().advance(AdAdapter::kAnswerTimeoutMs - 100);
    EXPECT_TRUE(heard.empty());
    rt().advance(200);
    EXPECT_EQ(heard, Calls{"adFailed"});
    EXPECT_FALSE(waterfall::attemptInProgress());
    // The next request is a break of its own; the first one's late answers touch nothing.
    page->calls.clear();
    request();
    EXPECT_EQ(page->calls, Calls{"adBreak next next-screen"});
    EXPECT_NE(page->lastBreak, first);
    net->beforeAd(first);
    net->breakDone(first, "viewed");
    rt().frame();
    EXPECT_FALSE(held());
    EXPECT_EQ(heard, Calls{"adFailed"});
    net->breakDone(page->lastBreak, "frequencyCapped");
    rt().frame();
    EXPECT_EQ(heard, (Calls{"adFailed", "adFailed"}));
}

TEST_F(WebAds, AnAdOnScreenThatNeverEndsLetsTheGameGoOnAtItsLimit) {
    startReady();
    request();
    net->beforeAd(page->lastBreak);
    rt().frame();
    EXPECT_TRUE(held());
    engine::console::Capture lines;
    rt().advance(engine::WebAdNetwork::kOnScreenLimitMs + 100);
    EXPECT_FALSE(held());
    EXPECT_EQ(heard, Calls{"adShown"});
    EXPECT_TRUE(begins(lines, "AD BREAK NEVER ENDED"));
}

TEST_F(WebAds, AScriptThatCannotLoadFailsEveryRequestAtOnceAndShowsNoBanner) {
    startOn();
    engine::console::Capture lines;
    net->apiUnavailable("the ad script did not load (offline, or blocked)");
    rt().frame();
    rt().frame();
    page->calls.clear();
    request();
    rt().frame();
    EXPECT_EQ(heard, Calls{"adFailed"});
    EXPECT_FALSE(held());
    dispatch("showBannerAd", {{"isBottom", true}});
    rt().frame();
    EXPECT_EQ(page->calls, Calls{"hide banner"}); // the hide before a show; nothing is shown
    EXPECT_TRUE(begins(lines, "AD FAILED adsense: the ad script did not load"));
}

TEST_F(WebAds, AnApiThatNeverStartsFailsTheWaitingRequestAtTheLimit) {
    startOn();
    request();
    EXPECT_FALSE(askedForABreak()); // the break waits for the API
    rt().advance(AdAdapter::kAnswerTimeoutMs + 100);
    EXPECT_EQ(heard, Calls{"adFailed"});
    // The API comes up after all: the request given up on shows nothing.
    page->calls.clear();
    net->apiReady();
    rt().frame();
    rt().frame();
    EXPECT_FALSE(askedForABreak());
}

TEST_F(WebAds, TheBannerIsTheDisplayUnitOverTheStripAtTheEdgeAskedForAndHides) {
    startReady();
    dispatch("showBannerAd", {{"isBottom", true}});
    rt().frame();
    dispatch("showBannerAd", {});
    rt().frame();
    dispatch("hideAd");
    EXPECT_EQ(page->calls, (Calls{"hide banner", std::string("banner ") + kSlot + " bottom 90", "hide banner",
                                  std::string("banner ") + kSlot + " top 90", "hide banner"}));
    EXPECT_FALSE(net->bannerShowing());
}

TEST(WebAccount, TheBuildsAccountWinsAndTheAddressOnlyTestsWithoutOne) {
    using webAccount::choose;
    // A build with its own account: the address cannot send the earnings elsewhere.
    auto a = choose(kPublisher, kSlot, std::string("ca-pub-9999999999999999"), std::string("1"));
    EXPECT_EQ(a.publisherId, kPublisher);
    EXPECT_EQ(a.bannerSlot, kSlot);
    EXPECT_FALSE(a.test);
    EXPECT_EQ(choose(kPublisher, "0000000000", std::nullopt, std::nullopt).bannerSlot, ""); // no banner unit
    // The build's placeholders: the address's ids, in the API's test mode.
    a = choose("ca-pub-0000000000000000", "0000000000", std::string(kPublisher), std::string("42"));
    EXPECT_EQ(a.publisherId, kPublisher);
    EXPECT_EQ(a.bannerSlot, "42");
    EXPECT_TRUE(a.test);
    engine::console::Capture lines;
    a = choose("ca-pub-0000000000000000", "0000000000", std::string("ca-pub-1\"><script>"),
               std::string("4 2"));
    EXPECT_EQ(a.publisherId, "ca-pub-0000000000000000");
    EXPECT_EQ(a.bannerSlot, "0000000000");
    EXPECT_TRUE(begins(lines, "BAD AD CLIENT ON THE ADDRESS"));
    EXPECT_TRUE(begins(lines, "BAD AD BANNER ON THE ADDRESS"));
    EXPECT_TRUE(webAccount::buildHasAccount(kPublisher));
    EXPECT_FALSE(webAccount::buildHasAccount("ca-pub-0000000000000000"));
    EXPECT_FALSE(webAccount::buildHasAccount(""));
}

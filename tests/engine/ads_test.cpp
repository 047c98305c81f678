// The simulated ad network: reports on the frame clock, never from inside a call; loads that
// fail on request; an interstitial that takes every touch until its close button is tapped;
// banners at either edge, above the scenes.
#include "testRuntime.hpp"

#include "engine/SimulatedAdNetwork.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// The network under test belongs to the runtime's ad registry, and the fixture keeps only a plain
// pointer to it. Whatever the network reports is turned into text and added to one list in the
// order it arrives, so a test can compare a whole history at once.
class SimulatedAds : public ::testing::Test {
protected:
    std::unique_ptr<Runtime> rt = testing_support::makeRuntime(PEA_TEST_RESOURCES);
    std::vector<std::string> reports;
    // Borrowed, and null until make() has run; the registry owns the object from install() on.
    SimulatedAdNetwork* net = nullptr;

    // Returns with the initialisation still under way: no frame is advanced here, so a test has to
    // advance the clock before it can expect the first report.
    void make(bool failLoads = false) {
        SimulatedAdOptions o;
        o.displayName = "Net";
        o.failLoads = failLoads;
        o.creative = {"assets/images/ads/promo_banner.png", "assets/images/ads/promo_interstitial.png",
                      "assets/images/ads/promo_close.png", "https://example.test/more", ""};
        // The plain pointer is taken before the move, because the unique_ptr is empty afterwards.
        auto n = std::make_unique<SimulatedAdNetwork>(*rt, o);
        net = n.get();
        rt->ads().install("net", std::move(n));
        net->init("id", false, [this](const AdReport& r) {
            // A report that concerns an ad kind reads like "loaded banner"; one without a kind is
            // the bare event name, like "initialised".
            reports.push_back(std::string(adEventName(r.event)) +
                              (r.kind ? std::string(" ") + adKindName(*r.kind) : ""));
        });
    }
    // Brings the network to the point where it can load, then empties the list so that a test sees
    // only the reports it causes itself.
    void ready() {
        make();
        rt->advance(500);
        ASSERT_TRUE(net->initialised());
        reports.clear();
    }
    // Searches depth first and returns the first match, or null if there is none. A child's own
    // name is compared before its children are searched, and the group passed in is not compared
    // itself.
    ObjectRef find(const Group& g, const std::string& name) {
        for (const auto& c : g.children()) {
            if (c->name == name) return c;
            if (c->kind() == Kind::Group)
                if (auto f = find(static_cast<const Group&>(*c), name)) return f;
        }
        return nullptr;
    }
    using Reports = std::vector<std::string>;
};

} // namespace

TEST_F(SimulatedAds, InitialisingAndLoadingTakeFrameTimeAndLoadsAskedEarlyWait) {
    make();
    // Asked before initialisation is over, so this request has to wait and must not be lost.
    net->load(AdKind::Interstitial, "", {.childSafe = true});
    EXPECT_TRUE(reports.empty());
    rt->advance(200);
    EXPECT_TRUE(reports.empty());
    rt->advance(200);
    // 400 ms have passed: initialisation is over, but the waiting load is not, so its own loading
    // time is not hidden in the start-up time. It is there at 800 ms.
    EXPECT_EQ(reports, Reports{"initialised"});
    EXPECT_FALSE(net->isLoaded(AdKind::Interstitial));
    rt->advance(400);
    EXPECT_EQ(reports, (Reports{"initialised", "loaded interstitial"}));
    EXPECT_TRUE(net->isLoaded(AdKind::Interstitial));
    // One request leaves one entry, so having waited does not get it counted twice.
    EXPECT_EQ(net->interstitialLoadsChildSafe(), std::vector<bool>{true});
}

TEST_F(SimulatedAds, FailingLoadsAndShowsWithNothingLoadedReportFailedOnTheNextFrame) {
    make(true);
    rt->advance(400);
    // Drops whatever the start-up reported, so the comparison below holds load results alone.
    reports.clear();
    net->load(AdKind::Banner, "");
    net->load(AdKind::Banner, ""); // joins the first
    rt->advance(500);
    EXPECT_EQ(reports, Reports{"failed banner"});
    net->show(AdKind::Interstitial);
    // The one entry is the failed banner from before; a report made inside show() would already
    // make it two.
    EXPECT_EQ(reports.size(), 1u); // not from inside the call
    rt->frame();
    EXPECT_EQ(reports.back(), "failed interstitial");
    // A show that fails must leave no view behind on the stage.
    EXPECT_FALSE(find(*rt->stage(), SimulatedAdNetwork::kInterstitialName));
}

TEST_F(SimulatedAds, AnInterstitialTakesEveryTouchUntilItsCloseButtonIsTapped) {
    ready();
    int below = 0;
    // Centred on (384, 568) and 768 by 1136 in size, this covers the whole screen, so a tap that
    // got past the ad anywhere would be counted.
    auto under = rt->display().newRect(rt->stage(), 384, 568, 768, 1136);
    under->addEventListener("tap", makeHandler([&](const Event&) { return ++below, true; }));
    net->load(AdKind::Interstitial, "");
    rt->advance(500);
    net->show(AdKind::Interstitial);
    // The view is asked for in show(), but the report of it comes on the frame clock, hence the
    // frame before the check.
    rt->frame();
    EXPECT_EQ(reports.back(), "displayed interstitial");
    EXPECT_FALSE(net->isLoaded(AdKind::Interstitial));        // used up
    EXPECT_TRUE(rt->isHeld(SimulatedAdNetwork::kHoldReason)); // the game stands still under it

    auto view = find(*rt->stage(), SimulatedAdNetwork::kInterstitialName);
    ASSERT_TRUE(view);
    const Bounds b = view->contentBounds();
    EXPECT_EQ(b.width(), 768);
    EXPECT_EQ(b.height(), 1136);
    // The first tap hits the card in the middle; the other two land a few units inside opposite
    // corners, on the dimmed part. Each gets its own frame, so it is handled before the next
    // begins.
    for (auto [x, y] : {std::pair{384.0, 568.0}, {5.0, 5.0}, {760.0, 1130.0}}) {
        rt->input().tap(x, y);
        rt->frame();
    }
    EXPECT_EQ(below, 0);
    // The promotion opens its address; the dimmed screen round it only takes the tap.
    EXPECT_EQ(rt->platform().openedUrls(), std::vector<std::string>{"https://example.test/more"});

    const auto close = net->closeButtonCentre();
    ASSERT_TRUE(close);
    // Starting from the view's parent finds the button whether it sits inside the view or beside
    // it. Its drawn centre must agree with the one the network gives out.
    const Vec2 c = find(*view->parent(), SimulatedAdNetwork::kCloseName)->contentBounds().centre();
    EXPECT_NEAR(c.x, close->first, 1e-9);
    rt->input().tap(close->first, close->second);
    rt->frame();
    EXPECT_FALSE(net->interstitialShowing());
    EXPECT_FALSE(rt->suspended());
    // The view and the hold are gone after the first frame; the closing report is looked for after
    // one more.
    rt->frame();
    EXPECT_EQ(reports.back(), "closed interstitial");
    // The same spot that was blocked above now reaches the rectangle, so the ad has left nothing
    // behind that takes touches.
    rt->input().tap(384, 568);
    rt->frame();
    EXPECT_EQ(below, 1);
}

TEST_F(SimulatedAds, BannersSitOnEitherEdgeStayLoadedAndStayAboveNewScenes) {
    ready();
    // Empty scenes will do, since they are here only to cause a change of scene.
    struct Blank : Scene {};
    rt->scenes().registerScene("a", [] { return std::make_unique<Blank>(); });
    rt->scenes().registerScene("b", [] { return std::make_unique<Blank>(); });
    rt->scenes().gotoScene("a");
    rt->frame();
    net->load(AdKind::Banner, "");
    rt->advance(500);
    for (auto edge : {BannerEdge::Bottom, BannerEdge::Top}) {
        // The second round shows the banner again without hiding or loading it in between: showing
        // does not use a banner up, as it does an interstitial.
        net->show(AdKind::Banner, edge);
        auto banner = find(*rt->stage(), SimulatedAdNetwork::kBannerName);
        ASSERT_TRUE(banner);
        if (edge == BannerEdge::Bottom)
            EXPECT_NEAR(banner->contentBounds().yMax, 1136, 1e-9);
        else
            EXPECT_NEAR(banner->contentBounds().yMin, 0, 1e-9);
        EXPECT_NEAR(banner->contentBounds().width(), 768, 1e-9);
    }
    rt->scenes().gotoScene("b");
    rt->frame();
    // The last child of the stage lies on top, so the overlay with the banner in it must still be
    // last after the new scene has come in.
    EXPECT_EQ(rt->stage()->children().back(), rt->overlay());
    net->hideBanner();
    EXPECT_FALSE(net->bannerShowing());
    EXPECT_TRUE(net->isLoaded(AdKind::Banner));
    rt->frame();
    // One load and two shows make three reports; hiding the banner adds none.
    EXPECT_EQ(reports, (Reports{"loaded banner", "displayed banner", "displayed banner"}));
}

TEST(SimulatedAdModes, ParseTheFlagAndInstallOneNetworkPerName) {
    EXPECT_EQ(parseSimulatedAdMode("fail-first"), SimulatedAdMode::FailFirst);
    EXPECT_EQ(parseSimulatedAdMode("fail-all"), SimulatedAdMode::FailAll);
    EXPECT_EQ(parseSimulatedAdMode("on"), SimulatedAdMode::On);
    EXPECT_EQ(parseSimulatedAdMode("off"), SimulatedAdMode::Off);
    // The flag is matched with its case, and an unknown word gives no value instead of a default.
    EXPECT_FALSE(parseSimulatedAdMode("ON"));
    auto rt = testing_support::makeRuntime();
    installSimulatedAdNetworks(*rt, SimulatedAdMode::On, {{"a", "A"}, {"b", "B"}}, {});
    EXPECT_TRUE(rt->ads().has("a") && rt->ads().has("b"));
    // Off does more than skip the installing: it also takes away the network that an earlier call
    // put under the same name.
    installSimulatedAdNetworks(*rt, SimulatedAdMode::Off, {{"a", "A"}}, {});
    EXPECT_FALSE(rt->ads().has("a"));
    // Without a network every call is answered by silence.
    bool heard = false;
    // network() can still be called for a name that has none, so game code need not ask has()
    // first.
    rt->ads().network("a").init("x", false, [&](const AdReport&) { heard = true; });
    rt->ads().network("a").load(AdKind::Interstitial, "");
    // Far longer than the 800 ms in which a real simulated network initialises and loads in the
    // first test, so the silence is not just a delay.
    rt->advance(2000);
    EXPECT_FALSE(heard);
}

TEST_F(SimulatedAds, AnInterstitialStaysAboveABannerAnotherNetworkDrawsLater) {
    ready();
    SimulatedAdOptions o;
    o.displayName = "Other";
    o.creative = {"assets/images/ads/promo_banner.png", "", "", "", ""};
    auto other = std::make_unique<SimulatedAdNetwork>(*rt, o);
    SimulatedAdNetwork* second = other.get();
    rt->ads().install("other", std::move(other));
    second->init("id", false, [](const AdReport&) {});
    second->load(AdKind::Banner, "");
    net->load(AdKind::Interstitial, "");
    // Long enough for the second network to initialise and then serve the load that was waiting
    // for it, as well as for the first network's interstitial.
    rt->advance(1000);
    net->show(AdKind::Interstitial);
    // The other network's first banner, at the top edge, comes while the interstitial is up.
    second->show(AdKind::Banner, BannerEdge::Top);
    ASSERT_TRUE(second->bannerShowing());
    const auto& layers = rt->overlay()->children();
    // Index of the overlay layer that holds the named object, or the number of layers if none
    // does; a higher index lies further up. The cast relies on each layer being a group.
    auto position = [&](const std::string& name) {
        for (size_t i = 0; i < layers.size(); ++i)
            if (find(static_cast<const Group&>(*layers[i]), name)) return i;
        return layers.size();
    };
    EXPECT_GT(position(SimulatedAdNetwork::kInterstitialName), position(SimulatedAdNetwork::kBannerName));
    // The close button is clear of the banner's strip, and a tap on it closes the ad.
    const auto close = net->closeButtonCentre();
    ASSERT_TRUE(close);
    const Bounds strip = find(*rt->overlay(), SimulatedAdNetwork::kBannerName)->contentBounds();
    // Half the size taken off the centre gives the button's upper edge. As y grows downwards, it
    // has to be greater than the lower edge of the banner's strip.
    EXPECT_GT(close->second - SimulatedAdNetwork::kCloseSize / 2, strip.yMax);
    rt->input().tap(close->first, close->second);
    rt->frame();
    EXPECT_FALSE(net->interstitialShowing());
}

TEST_F(SimulatedAds, ATapOnTheCardOpensTheLinkButNotNextToTheCloseButton) {
    ready();
    net->load(AdKind::Interstitial, "");
    rt->advance(500);
    net->show(AdKind::Interstitial);
    const auto [cx, cy] = *net->closeButtonCentre();
    // Half the button plus half the guard lands in the middle of the guard band: outside the
    // button, yet still too near it to count as a tap on the card.
    const double nearMiss = SimulatedAdNetwork::kCloseSize / 2 + SimulatedAdNetwork::kCloseGuard / 2;
    for (auto [x, y] : {std::pair{cx - nearMiss, cy}, {cx, cy + nearMiss}, {cx - nearMiss, cy + nearMiss}}) {
        rt->input().tap(x, y);
        rt->frame();
    }
    EXPECT_TRUE(rt->platform().openedUrls().empty());
    EXPECT_TRUE(net->interstitialShowing());
    // Well away from the button, the same kind of tap does open the link, which shows that the
    // guard and not a dead card kept the list empty above.
    rt->input().tap(384, 700);
    rt->frame();
    EXPECT_EQ(rt->platform().openedUrls(), std::vector<std::string>{"https://example.test/more"});
}

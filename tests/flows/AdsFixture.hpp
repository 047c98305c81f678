/*
 * Starts the game with ads and gives tests the means to find and tap what the networks draw. A
 * test first calls startWithAds or startWithNetworks: both make the runtime, install networks on
 * it, and only then run the game up to the menu. The lookups walk the overlay afresh on each call,
 * so a result reflects that moment and is null or empty when no such ad is up.
 */
#pragma once
// The real game on the desktop's simulated ad networks: start-up with a chosen --ads mode, or
// with networks built by the test, and the ads it draws, found in the runtime's overlay.

#include "FlowFixture.hpp"

#include "desktopAds.hpp"
#include "engine/SimulatedAdNetwork.hpp"
#include "engine/platform/FontLibrary.hpp"
#include "engine/platform/OffscreenTarget.hpp"
#include "scenes/scene_menu.hpp"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

class AdsFixture : public FlowFixture {
protected:
    using Net = engine::SimulatedAdNetwork;

    void startWithAds(engine::SimulatedAdMode mode) {
        makeRuntime();
        desktopAds::install(*runtime, mode);
        startGame();
    }
    // Networks the test shapes itself (slow loads, fills that come and go), in waterfall order.
    void startWithNetworks(engine::SimulatedAdOptions applovinOptions,
                           engine::SimulatedAdOptions admobOptions) {
        makeRuntime();
        const engine::SimulatedAdCreative creative = desktopAds::promoCreative();
        // These replace whatever name or creative the test put in its options; the options are
        // copies, so the caller's own stay as they were.
        applovinOptions.displayName = "AppLovin";
        admobOptions.displayName = "AdMob";
        applovinOptions.creative = admobOptions.creative = creative;
        auto a = std::make_unique<Net>(*runtime, applovinOptions);
        auto m = std::make_unique<Net>(*runtime, admobOptions);
        // Taken before the moves below empty the unique_ptrs. The runtime's ads receive the
        // networks; these plain pointers let a test change one in mid-game, as with setFailLoads.
        applovin = a.get();
        admob = m.get();
        runtime->ads().install("applovin", std::move(a));
        runtime->ads().install("admob", std::move(m));
        startGame();
    }
    // A failed ASSERT returns from this function only, so a test that never reached the menu still
    // runs on after it.
    void startGame() {
        game::startup(*runtime);
        runtime->frame();
        ASSERT_TRUE(runUntilScene("scene_menu"));
    }

    // Both stay null after startWithAds.
    Net* applovin = nullptr; // set by startWithNetworks
    Net* admob = nullptr;

    // Depth first, the first match wins. The group passed in is not itself tested, and a removed
    // group is skipped with all beneath it.
    static engine::GroupRef findGroup(const engine::Group& g, const std::string& name) {
        for (const auto& c : g.children()) {
            if (c->kind() != engine::Kind::Group || c->isRemoved()) continue;
            auto grp = std::static_pointer_cast<engine::Group>(c);
            if (c->name == name) return grp;
            if (auto f = findGroup(*grp, name)) return f;
        }
        return nullptr;
    }
    // Adds to out without clearing it, and searches below a match too, so two ads shown at once
    // count as two.
    static void findAll(const engine::Group& g, const std::string& name, std::vector<engine::GroupRef>& out) {
        for (const auto& c : g.children()) {
            if (c->kind() != engine::Kind::Group || c->isRemoved()) continue;
            auto grp = std::static_pointer_cast<engine::Group>(c);
            if (c->name == name) out.push_back(grp);
            findAll(*grp, name, out);
        }
    }
    engine::GroupRef interstitial() { return findGroup(*rt().overlay(), Net::kInterstitialName); }
    engine::GroupRef banner() { return findGroup(*rt().overlay(), Net::kBannerName); }
    std::vector<engine::GroupRef> interstitials() {
        std::vector<engine::GroupRef> out;
        findAll(*rt().overlay(), Net::kInterstitialName, out);
        return out;
    }
    // The network named in the ad's corner.
    static std::string servedBy(const engine::GroupRef& ad) {
        // Relies on the label being the first text directly in the ad, such as "AppLovin test ad".
        for (const auto& c : ad->children())
            if (c->kind() == engine::Kind::Text) return static_cast<engine::Text&>(*c).text;
        return "";
    }
    engine::ObjectRef closeButton() {
        auto ad = interstitial();
        if (!ad) return nullptr;
        for (const auto& c : ad->children())
            if (c->name == Net::kCloseName) return c;
        return nullptr;
    }
    void tapClose() {
        auto close = closeButton();
        ASSERT_TRUE(close);
        tapObject(close);
    }
    void tapPlay() {
        // The cast is unchecked: the menu must be the current scene.
        tapObject(static_cast<game::scene_menu&>(*rt().scenes().currentScene()).asset("button_play"));
    }
    void tapHome() { tap(70, 1066); }
    // Menu (1), map (2), menu (3), map (4): the fourth change asks for an interstitial.
    void fourChanges() {
        // Must begin on the menu. Called again after a return home, which is the fifth change, it
        // covers the sixth to the eighth.
        tapPlay();
        ASSERT_TRUE(runUntilScene("scene_map"));
        tapHome();
        ASSERT_TRUE(runUntilScene("scene_menu"));
        tapPlay();
        ASSERT_TRUE(runUntilScene("scene_map"));
        rt().advance(1000);
    }

    // With PEA_TEST_SHOTS set to a folder, writes the frame as it stands there (for review).
    void shot(const std::string& name) {
        const char* dir = std::getenv("PEA_TEST_SHOTS");
        if (!dir || !*dir) return;
        std::filesystem::create_directories(dir);
        engine::platform::OffscreenTarget target(
            PEA_TEST_RESOURCES, std::make_shared<engine::platform::FontLibrary>(PEA_TEST_RESOURCES),
            static_cast<int>(rt().contentWidth()), static_cast<int>(rt().contentHeight()));
        target.renderer().render(*rt().stage());
        target.savePng(std::filesystem::path(dir) / (name + ".png"));
    }
};

} // namespace testing_support

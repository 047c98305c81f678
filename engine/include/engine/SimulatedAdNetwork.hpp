#pragma once
// A stand-in ad network for the desktop and for tests, on the frame clock.
//
// It behaves like a real network seen from the game: initialising and loading take a few
// hundred milliseconds of frame time, loads can be told to fail, an interstitial covers the
// whole screen and takes every touch until its close button is tapped, and a banner is a
// strip across the top or bottom edge. Both are drawn as display objects in the runtime's
// overlay, above every scene, so they show in a window, in screenshots and in the tree that
// tests inspect. Interstitials are drawn above every banner, whichever network drew which
// and when: a phone shows them in an activity of their own, over everything. What they show
// is the publisher's own promotion (the creative); a tap on it opens the creative's address
// (but not one next to the close button), and the network's name sits in a corner so that a
// tester can tell which network served. While an interstitial is up the game is suspended,
// as a phone suspends it under the SDK's full-screen activity.

#include "engine/AdNetwork.hpp"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Runtime;
class Group;

struct SimulatedAdCreative {
    std::string bannerImage;       // drawn across the screen's width at its own height
    std::string interstitialImage; // centred at its own size over the dimmed screen
    std::string closeImage;        // the interstitial's close button
    std::string clickUrl;          // opened by a tap on either
    std::string labelFont;         // the corner label's font
};

struct SimulatedAdOptions {
    std::string displayName; // shown in the corner ("AdMob")
    double initMs = 300;
    double loadMs = 400;
    bool failLoads = false; // every load reports Failed
    bool failInit = false;  // starting reports Failed, and the network stays down
    SimulatedAdCreative creative;
};

class SimulatedAdNetwork : public AdNetwork {
public:
    // Names of the objects it draws, for tools and tests.
    static constexpr const char* kInterstitialName = "adInterstitial";
    static constexpr const char* kCloseName = "adClose";
    static constexpr const char* kBannerName = "adBanner";
    // The runtime's hold while an interstitial is up (the game stands still under it).
    static constexpr const char* kHoldReason = "interstitial";
    static constexpr double kCloseSize = 88;
    // The close button sits this far inside the card's top right corner.
    static constexpr double kCloseMargin = 16;
    // A tap on the card this near the close button opens nothing: a near miss of the close
    // button is not a click on the creative.
    static constexpr double kCloseGuard = 32;

    SimulatedAdNetwork(Runtime& runtime, SimulatedAdOptions options);
    ~SimulatedAdNetwork() override;

    void init(const std::string& accountId, bool testMode, AdListener listener) override;
    bool isLoaded(AdKind kind) const override;
    void load(AdKind kind, const std::string& unitId, AdLoadOptions options = {}) override;
    void show(AdKind kind, BannerEdge edge = BannerEdge::Bottom) override;
    void hideBanner() override;

    bool initialised() const { return state_ == State::Ready; }
    // The fill can change while the game runs, as a real network's does: loads started from
    // now on fail (or succeed again).
    void setFailLoads(bool fail) { opt_.failLoads = fail; }
    bool interstitialShowing() const;
    bool bannerShowing() const;
    // Where the close button's centre is, while an interstitial shows.
    std::optional<std::pair<double, double>> closeButtonCentre() const;
    // The child-safe flag of every interstitial load asked for, in order.
    const std::vector<bool>& interstitialLoadsChildSafe() const { return childSafeLoads_; }

private:
    enum class State { Idle, Initialising, Ready };
    struct Slot {
        bool queued = false, loading = false, loaded = false;
    };
    Slot& slot(AdKind k) { return k == AdKind::Banner ? banner_ : interstitial_; }
    const Slot& slot(AdKind k) const { return k == AdKind::Banner ? banner_ : interstitial_; }
    // Delivers the report after ms of frame time, unless the network is gone by then.
    void startLoad(AdKind kind);
    void report(double ms, AdReport r, std::function<void()> before = {});
    // The network's groups in the overlay: banners at the bottom of it, interstitials at the top.
    std::shared_ptr<Group> layer(std::weak_ptr<Group>& slot, bool front);
    void drawInterstitial();
    void drawBanner(BannerEdge edge);
    void closeInterstitial();
    // The network's name on a dark plate, anchored at (x, y) by the given fractions.
    void addLabel(const std::shared_ptr<Group>& into, double x, double y, double anchorX, double anchorY,
                  double size);

    Runtime& rt_;
    SimulatedAdOptions opt_;
    State state_ = State::Idle;
    AdListener listener_;
    Slot banner_, interstitial_;
    std::weak_ptr<Group> bannerLayer_, interstitialLayer_, interstitialView_, bannerView_;
    std::optional<std::pair<double, double>> closeCentre_;
    std::vector<bool> childSafeLoads_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// How the desktop's simulated networks behave, chosen on the command line.
enum class SimulatedAdMode { On, Off, FailFirst, FailAll };
std::optional<SimulatedAdMode> parseSimulatedAdMode(const std::string& text);

struct SimulatedNetworkName {
    std::string name;        // the runtime's key ("admob")
    std::string displayName; // the corner label ("AdMob")
};

// Installs one simulated network per name, in the order networks are tried: On serves
// from all, FailFirst makes the first one's loads fail, FailAll every one's, and Off
// installs none (no ads at all).
void installSimulatedAdNetworks(Runtime& runtime, SimulatedAdMode mode,
                                const std::vector<SimulatedNetworkName>& order,
                                const SimulatedAdCreative& creative);

} // namespace engine

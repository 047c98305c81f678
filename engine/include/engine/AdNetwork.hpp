#pragma once
// Ad networks: the interface the game's ad adapters call, whatever network serves behind it.
//
// A network is initialised once, loads banners and interstitials ahead of time, shows and
// hides them, and tells its one listener what happened. Reports are delivered on the game's
// one thread, at the timer step of a frame (never from inside a call on the network), so a
// listener may call the network again freely. A phone build puts the SDK behind this
// interface and hands its callbacks to the frame the same way (see docs/ads-on-phones.md).
//
// The runtime keeps the networks by name ("applovin", "admob", "adsense"). A name with nothing
// installed is served by a network that never initialises and never reports: the game then
// shows no ads and waits for nothing.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {

enum class AdKind { Banner, Interstitial };
enum class AdEvent { Initialised, Loaded, Displayed, Closed, Failed };
enum class BannerEdge { Top, Bottom };

const char* adKindName(AdKind k);
const char* adEventName(AdEvent e);

struct AdReport {
    AdEvent event;
    // The kind of ad concerned; none for Initialised, which is about the network itself.
    std::optional<AdKind> kind;
    std::string message; // why a request failed, for the console
};

using AdListener = std::function<void(const AdReport&)>;

struct AdLoadOptions {
    // The ad must be suitable for children (directed-at-children treatment).
    bool childSafe = false;
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    // Starts the network with the account's identifier (an SDK key or an application
    // identifier); Initialised or Failed follows. Reports go to listener from then on.
    virtual void init(const std::string& accountId, bool testMode, AdListener listener) = 0;
    virtual bool isLoaded(AdKind kind) const = 0;
    // Loads one ad of the kind for the unit (empty: the network's default unit); Loaded or
    // Failed follows. A load while one of the same kind is under way joins it.
    virtual void load(AdKind kind, const std::string& unitId, AdLoadOptions options = {}) = 0;
    // Shows the loaded ad (Displayed), or reports Failed when none is loaded. An interstitial
    // is used up by showing it and reports Closed when the player closes it; a banner stays
    // loaded and on screen until hidden. edge: where a banner goes.
    virtual void show(AdKind kind, BannerEdge edge = BannerEdge::Bottom) = 0;
    // Takes the banner off the screen (no report).
    virtual void hideBanner() = 0;
    // Whether the game's sound is on, for networks that choose their ads by it (video ads
    // with sound); the others ignore it.
    virtual void setSoundOn(bool on) { (void)on; }
};

// The networks of one run, by name.
class AdNetworks {
public:
    AdNetworks();
    ~AdNetworks();
    AdNetworks(const AdNetworks&) = delete;
    AdNetworks& operator=(const AdNetworks&) = delete;

    void install(const std::string& name, std::unique_ptr<AdNetwork> network);
    bool has(const std::string& name) const { return networks_.count(name) != 0; }
    // The installed network, or the silent one.
    AdNetwork& network(const std::string& name);
    void clear() { networks_.clear(); }

private:
    std::map<std::string, std::unique_ptr<AdNetwork>> networks_;
    std::unique_ptr<AdNetwork> silent_;
};

} // namespace engine

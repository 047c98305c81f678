#include "engine/AdNetwork.hpp"

namespace engine {

namespace {

// Stands in for a network the run does not have: it never initialises, loads nothing and
// reports nothing, so every request simply goes unanswered.
class SilentAdNetwork : public AdNetwork {
public:
    void init(const std::string&, bool, AdListener) override {}
    bool isLoaded(AdKind) const override { return false; }
    void load(AdKind, const std::string&, AdLoadOptions) override {}
    void show(AdKind, BannerEdge) override {}
    void hideBanner() override {}
};

} // namespace

const char* adKindName(AdKind k) {
    return k == AdKind::Banner ? "banner" : "interstitial";
}

const char* adEventName(AdEvent e) {
    switch (e) {
    case AdEvent::Initialised:
        return "initialised";
    case AdEvent::Loaded:
        return "loaded";
    case AdEvent::Displayed:
        return "displayed";
    case AdEvent::Closed:
        return "closed";
    case AdEvent::Failed:
        return "failed";
    }
    return "?";
}

AdNetworks::AdNetworks() : silent_(std::make_unique<SilentAdNetwork>()) {}
AdNetworks::~AdNetworks() = default;

void AdNetworks::install(const std::string& name, std::unique_ptr<AdNetwork> network) {
    if (network)
        networks_[name] = std::move(network);
    else
        networks_.erase(name);
}

AdNetwork& AdNetworks::network(const std::string& name) {
    auto it = networks_.find(name);
    return it == networks_.end() ? *silent_ : *it->second;
}

} // namespace engine

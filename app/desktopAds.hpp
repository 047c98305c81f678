#pragma once
// The desktop's ad networks: one simulated network per entry of the waterfall, showing the
// publisher's own promotion. Used by the executable and by the tests that play with ads.

#include "config/adPromo.hpp"
#include "config/buildSettings.hpp"
#include "engine/Runtime.hpp"
#include "engine/SimulatedAdNetwork.hpp"

namespace desktopAds {

inline engine::SimulatedAdCreative promoCreative() {
    engine::SimulatedAdCreative c;
    c.bannerImage = game::adPromo::kBannerImage;
    c.interstitialImage = game::adPromo::kInterstitialImage;
    c.closeImage = game::adPromo::kCloseImage;
    c.clickUrl = game::build::kMoreGamesLink;
    c.labelFont = "CartoonistKooky.otf";
    return c;
}

// In the order the game tries them: the first is the one that fail-first fails.
inline void install(engine::Runtime& runtime, engine::SimulatedAdMode mode) {
    engine::installSimulatedAdNetworks(runtime, mode, {{"applovin", "AppLovin"}, {"admob", "AdMob"}},
                                       promoCreative());
}

} // namespace desktopAds

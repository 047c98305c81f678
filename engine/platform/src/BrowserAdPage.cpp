/*
 * Carries ad requests from a WebAdNetwork to the page's script and brings the script's answers
 * back. Requests go out through BrowserAdPage and the EM_JS functions; answers come in through
 * peaWebAdAnswer, which finds the network through the file-wide pointer `answering`. The factory
 * sets that pointer and the page's destructor clears it, so answers go to the network made last.
 * Outside a browser build, start reports the API as unavailable and the other requests do nothing.
 */
#include "engine/platform/BrowserAdPage.hpp"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace engine::platform {

namespace {

// The run's web network, for the page's answers.
WebAdNetwork* answering = nullptr;

#if defined(__EMSCRIPTEN__)
// Each call reaches the page's script if it is there; without it the API is missing.
EM_JS(int, peaAdsStart, (const char* client, int test, int sound), {
    if (!window.peaWebAds) return 0;
    window.peaWebAds.start(UTF8ToString(client), !!test, !!sound);
    return 1;
});
// Unlike peaAdsStart, this and the calls below return nothing: without the script they do nothing
// and the caller is not told.
EM_JS(void, peaAdsSound, (int on), {
    if (window.peaWebAds) window.peaWebAds.sound(!!on);
});
EM_JS(void, peaAdsBreak, (int id, const char* name), {
    if (window.peaWebAds) window.peaWebAds.adBreak(id, UTF8ToString(name));
});
EM_JS(void, peaAdsShowBanner, (const char* unit, int bottom, double share), {
    if (window.peaWebAds) window.peaWebAds.showBanner(UTF8ToString(unit), bottom ? 'bottom' : 'top', share);
});
EM_JS(void, peaAdsHideBanner, (), {
    if (window.peaWebAds) window.peaWebAds.hideBanner();
});
#endif

class BrowserAdPage : public WebAdPage {
public:
    ~BrowserAdPage() override {
        // If a newer network has taken over `answering`, it stays: only the page's own network is
        // taken out.
        if (answering == owner) answering = nullptr;
    }
    WebAdNetwork* owner = nullptr;

    void start(const std::string& publisherId, bool test, bool soundOn) override {
#if defined(__EMSCRIPTEN__)
        if (peaAdsStart(publisherId.c_str(), test, soundOn)) return;
#else
        (void)publisherId, (void)test, (void)soundOn;
#endif
        // Reached when peaAdsStart returned 0, or always outside the browser. The answer comes
        // before start returns, so the network must be ready for it during the call.
        if (owner) owner->apiUnavailable("the page has no ad script");
    }
    void setSound(bool on) override {
#if defined(__EMSCRIPTEN__)
        peaAdsSound(on);
#else
        (void)on;
#endif
    }
    void adBreak(int id, const std::string& name) override {
#if defined(__EMSCRIPTEN__)
        peaAdsBreak(id, name.c_str());
#else
        (void)id, (void)name;
#endif
    }
    void showBanner(const std::string& unitId, BannerEdge edge, double heightShare) override {
#if defined(__EMSCRIPTEN__)
        peaAdsShowBanner(unitId.c_str(), edge == BannerEdge::Bottom, heightShare);
#else
        (void)unitId, (void)edge, (void)heightShare;
#endif
    }
    void hideBanner() override {
#if defined(__EMSCRIPTEN__)
        peaAdsHideBanner();
#endif
    }
};

} // namespace

std::unique_ptr<WebAdNetwork> makeBrowserAdNetwork(Runtime& runtime, WebAdOptions options) {
    auto page = std::make_unique<BrowserAdPage>();
    // Kept because the move below empties `page`; the object itself stays at the same address, and
    // its owner can be set only once the network exists.
    BrowserAdPage* p = page.get();
    auto network = std::make_unique<WebAdNetwork>(runtime, std::move(page), std::move(options));
    p->owner = answering = network.get();
    return network;
}

} // namespace engine::platform

#if defined(__EMSCRIPTEN__)
// The page's answers: 0 the API is ready, 1 it is unavailable (text: why), 2 beforeAd,
// 3 afterAd, 4 adBreakDone (text: its breakStatus), each with the break's id.
extern "C" EMSCRIPTEN_KEEPALIVE void peaWebAdAnswer(int what, int id, const char* text) {
    engine::WebAdNetwork* net = engine::platform::answering;
    if (!net) return;
    // A null text becomes an empty string, which cases 1 and 4 replace with a default reason or
    // status.
    const std::string t = text ? text : "";
    switch (what) {
    case 0:
        net->apiReady();
        break;
    case 1:
        net->apiUnavailable(t.empty() ? "the ad API is unavailable" : t);
        break;
    case 2:
        net->beforeAd(id);
        break;
    case 3:
        net->afterAd(id);
        break;
    case 4:
        net->breakDone(id, t.empty() ? "other" : t);
        break;
    default:
        break;
    }
}
#endif

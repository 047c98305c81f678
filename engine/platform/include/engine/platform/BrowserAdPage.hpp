#pragma once
// The browser build's page behind engine::WebAdNetwork: its calls go to the page's script
// (window.peaWebAds, web/ads.js), and the script's answers come back through the exported
// peaWebAdAnswer, to the one web network of the run.

#include "engine/Runtime.hpp"
#include "engine/WebAdNetwork.hpp"

#include <memory>

namespace engine::platform {

// The web network on the page's script. Outside a browser there is no page: every start
// answers that the API is missing.
std::unique_ptr<WebAdNetwork> makeBrowserAdNetwork(Runtime& runtime, WebAdOptions options);

} // namespace engine::platform

#pragma once
// Console lines for what the ad networks report.

#include "engine/AdNetwork.hpp"

#include <string>

namespace game::adReports {

// "AD FAILED admob interstitial: no fill"
void printFailure(const std::string& network, const engine::AdReport& report);

} // namespace game::adReports

/*
 * Builds one console line from a failure report, leaving out the ad kind or the message when the
 * report has none.
 */
#include "adWaterfall/reports.hpp"

#include "engine/Console.hpp"

namespace game::adReports {

void printFailure(const std::string& network, const engine::AdReport& report) {
    std::string line = "AD FAILED " + network;
    if (report.kind) line += std::string(" ") + engine::adKindName(*report.kind);
    if (!report.message.empty()) line += ": " + report.message;
    engine::console::print(line);
}

} // namespace game::adReports

#include "engine/platform/InputScript.hpp"

#include "engine/Files.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace engine::platform {

std::optional<InputScript> InputScript::parse(const std::string& text, std::string& error, double frameMs) {
    InputScript script;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(lineNo) + ": " + what;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        double t = 0;
        std::string action;
        if (!(words >> t)) {
            words.clear();
            std::string rest;
            if (words >> rest) return fail("expected a time in ms, found '" + rest + "'");
            continue; // blank or comment only
        }
        if (!std::isfinite(t) || t < 0) return fail("the time must be 0 or more");
        if (t > kMaxTimeMs) return fail("the time must be at most " + std::to_string(kMaxTimeMs) + " ms");
        if (!(words >> action)) return fail("expected an action after the time");
        std::vector<double> nums;
        double n = 0;
        while (words >> n)
            nums.push_back(n);
        if (!words.eof()) return fail("expected numbers after '" + action + "'");
        for (double v : nums)
            if (!std::isfinite(v)) return fail("numbers must be finite");

        auto need = [&](size_t count) { return nums.size() == count; };
        if (action == "tap") {
            if (!need(2)) return fail("tap takes X Y");
            script.actions_.push_back({t, Phase::Began, nums[0], nums[1]});
            script.actions_.push_back({t, Phase::Ended, nums[0], nums[1]});
        } else if (action == "down" || action == "move" || action == "up" || action == "cancel") {
            if (!need(2)) return fail(action + " takes X Y");
            const Phase p = action == "down"   ? Phase::Began
                            : action == "move" ? Phase::Moved
                            : action == "up"   ? Phase::Ended
                                               : Phase::Cancelled;
            script.actions_.push_back({t, p, nums[0], nums[1]});
        } else if (action == "drag") {
            if (!need(5)) return fail("drag takes X1 Y1 X2 Y2 DURATION_MS");
            const double x1 = nums[0], y1 = nums[1], x2 = nums[2], y2 = nums[3], d = nums[4];
            if (d < 0) return fail("the drag's duration must be 0 or more");
            if (t + d > kMaxTimeMs) return fail("the drag must end by " + std::to_string(kMaxTimeMs) + " ms");
            script.actions_.push_back({t, Phase::Began, x1, y1});
            const int steps = static_cast<int>(std::floor(d / frameMs + 1e-9));
            for (int i = 1; i <= steps; ++i) {
                const double f = (i * frameMs) / d;
                if (f >= 1) break;
                script.actions_.push_back(
                    {t + i * frameMs, Phase::Moved, x1 + (x2 - x1) * f, y1 + (y2 - y1) * f});
            }
            // The last move reaches the end point in the frame of the release.
            script.actions_.push_back({t + d, Phase::Moved, x2, y2});
            script.actions_.push_back({t + d, Phase::Ended, x2, y2});
        } else {
            return fail("unknown action '" + action + "' (tap, down, move, up, cancel, drag)");
        }
    }
    // Lines may come in any order; actions of one time keep the order they were written in.
    std::stable_sort(script.actions_.begin(), script.actions_.end(),
                     [](const Action& a, const Action& b) { return a.timeMs < b.timeMs; });
    return script;
}

std::optional<InputScript> InputScript::load(const std::filesystem::path& file, std::string& error,
                                             double frameMs) {
    // Only a regular file of sane size: a FIFO would block the start, a device never ends.
    files::ReadResult read = files::readRegularFile(file, kMaxFileBytes);
    if (read.status != files::ReadStatus::Ok) {
        error = "cannot read " + files::utf8(file) + " (" + read.reason + ")";
        return std::nullopt;
    }
    return parse(read.bytes, error, frameMs);
}

void InputScript::queueDue(Input& input, double nowMs) {
    // A tolerance keeps a time written as a multiple of the frame from missing its frame by
    // a rounding error.
    while (next_ < actions_.size() && actions_[next_].timeMs <= nowMs + 1e-6) {
        const Action& a = actions_[next_++];
        input.touch(a.phase, a.x, a.y);
        if (onQueued) onQueued(a);
    }
}

} // namespace engine::platform

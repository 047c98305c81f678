/*
 * Reads a script of timed touches and plays it back into Input as the clock moves on. Parsing
 * turns each written action into a Line and puts its start time in due_, a heap ordered by time
 * and then by place in the script. queueDue takes a due entry from the heap, sends one action and
 * puts the line back with the time of its next one, if it has any left. Line::next counts how far
 * each line has come, so a script plays once.
 */
#include "engine/platform/InputScript.hpp"

#include "engine/Files.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace engine::platform {

namespace {

// Orders the heap of due lines so that its front is the earliest time, then the first line.
bool later(const std::pair<double, std::size_t>& a, const std::pair<double, std::size_t>& b) {
    // The standard heap functions keep the greatest element in front, so comparing with > brings
    // the smallest there.
    return a > b;
}

} // namespace

// Stops at the first bad line and names it in error, counting from 1 with blank lines included.
// frameMs must be above 0, as drags divide by it.
std::optional<InputScript> InputScript::parse(const std::string& text, std::string& error, double frameMs) {
    InputScript script;
    script.frameMs_ = frameMs;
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
            // Clearing the failed read lets the next one tell a blank line from a word standing
            // where the time belongs.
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
        // A stop short of the line's end leaves eof unset, so "tap 10 20 left" is refused here
        // rather than read as a plain tap.
        if (!words.eof()) return fail("expected numbers after '" + action + "'");
        for (double v : nums)
            if (!std::isfinite(v)) return fail("numbers must be finite");

        auto need = [&](size_t count) { return nums.size() == count; };
        Line l;
        l.timeMs = t;
        if (action == "tap") {
            if (!need(2)) return fail("tap takes X Y");
            l.kind = Line::Kind::Tap;
            l.x = nums[0];
            l.y = nums[1];
        } else if (action == "down" || action == "move" || action == "up" || action == "cancel") {
            if (!need(2)) return fail(action + " takes X Y");
            l.phase = action == "down"   ? Phase::Began
                      : action == "move" ? Phase::Moved
                      : action == "up"   ? Phase::Ended
                                         : Phase::Cancelled;
            l.x = nums[0];
            l.y = nums[1];
        } else if (action == "drag") {
            if (!need(5)) return fail("drag takes X1 Y1 X2 Y2 DURATION_MS");
            const double d = nums[4];
            if (d < 0) return fail("the drag's duration must be 0 or more");
            if (t + d > kMaxTimeMs) return fail("the drag must end by " + std::to_string(kMaxTimeMs) + " ms");
            l.kind = Line::Kind::Drag;
            l.x = nums[0];
            l.y = nums[1];
            l.x2 = nums[2];
            l.y2 = nums[3];
            l.durationMs = d;
            // A move at each frame strictly inside the drag; the last one comes with the release.
            int moves = static_cast<int>(std::floor(d / frameMs + 1e-9));
            // With 25 ms frames a 100 ms drag first gets 4 moves; the fourth would land on the
            // release (4 * 25 / 100 = 1), so 3 remain, at 25, 50 and 75 ms. A duration of 0 gives
            // no moves and never reaches the division.
            while (moves > 0 && (moves * frameMs) / d >= 1)
                --moves;
            l.moves = moves;
        } else {
            return fail("unknown action '" + action + "' (tap, down, move, up, cancel, drag)");
        }
        script.endMs_ = std::max(script.endMs_, l.kind == Line::Kind::Drag ? t + l.durationMs : t);
        script.lines_.push_back(l);
    }
    // Lines may come in any order; actions of one time keep the order they were written in.
    script.due_.reserve(script.lines_.size());
    for (std::size_t i = 0; i < script.lines_.size(); ++i)
        script.due_.push_back({script.lines_[i].timeMs, i});
    std::make_heap(script.due_.begin(), script.due_.end(), later);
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

// A drag has its press, the moves inside it, a last move onto the end point and the release, so 3
// moves make 6 actions.
int InputScript::actionCount(const Line& l) const {
    switch (l.kind) {
    case Line::Kind::Single:
        return 1;
    case Line::Kind::Tap:
        return 2;
    case Line::Kind::Drag:
        return l.moves + 3;
    }
    return 0;
}

InputScript::Action InputScript::action(const Line& l, int k) const {
    switch (l.kind) {
    case Line::Kind::Single:
        return {l.timeMs, l.phase, l.x, l.y};
    case Line::Kind::Tap:
        return {l.timeMs, k == 0 ? Phase::Began : Phase::Ended, l.x, l.y};
    case Line::Kind::Drag:
        break;
    }
    if (k == 0) return {l.timeMs, Phase::Began, l.x, l.y};
    if (k <= l.moves) {
        // For a drag at 1000 ms from x 0 to 200 over 100 ms with 25 ms frames, k = 1 gives f =
        // 0.25: a move to x 50 at 1025 ms. The duration is above 0 here, because a drag of 0 ms
        // has no moves.
        const double f = (k * frameMs_) / l.durationMs;
        return {l.timeMs + k * frameMs_, Phase::Moved, l.x + (l.x2 - l.x) * f, l.y + (l.y2 - l.y) * f};
    }
    // The last move reaches the end point in the frame of the release.
    return {l.timeMs + l.durationMs, k == l.moves + 1 ? Phase::Moved : Phase::Ended, l.x2, l.y2};
}

void InputScript::queueDue(Input& input, double nowMs) {
    // A tolerance keeps a time written as a multiple of the frame from missing its frame by
    // a rounding error.
    while (!due_.empty() && due_.front().first <= nowMs + 1e-6) {
        std::pop_heap(due_.begin(), due_.end(), later);
        const std::size_t i = due_.back().second;
        due_.pop_back();
        Line& l = lines_[i];
        const Action a = action(l, l.next++);
        // The loop also sees the entry pushed here, so a tap sends its press and release in one
        // call, and a late call sends the actions it missed in time order. When two lines share a
        // time, the earlier one finishes its actions of that time before the other starts.
        if (l.next < actionCount(l)) {
            due_.push_back({action(l, l.next).timeMs, i});
            std::push_heap(due_.begin(), due_.end(), later);
        }
        input.touch(a.phase, a.x, a.y);
        if (onQueued) onQueued(a);
    }
}

} // namespace engine::platform

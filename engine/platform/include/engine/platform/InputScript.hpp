#pragma once
// Timed input read from a text file, for scripted runs (--input).
//
// One action per line; "#" starts a comment; blank lines are skipped. A line is a time in
// ms on the game clock followed by an action, coordinates in design units:
//
//   500   tap    384 700                 press and release at one point
//   1000  down   100 200                 a touch begins
//   1100  move   150 200                 the touch moves
//   1200  up     150 200                 the touch ends
//   1300  cancel 150 200                 the touch is cancelled
//   1500  drag   100 500  600 500  300   down at the first point, a move every frame along
//                                        the straight line, up at the second after 300 ms
//
// Times, and the end of a drag, are at most kMaxTimeMs (one hour of game time); a file is at
// most kMaxFileBytes and must be a regular file.
//
// An action is queued before the first frame that starts at or after its time, so it is
// delivered at that frame's input step. Frame n (from 1) starts at (n - 1) * frameMs.
//
// A drag is kept as its one line and its moves are worked out as their frames come, so a
// script holds no more than its lines, however long its drags last.

#include "engine/Input.hpp"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine::platform {

class InputScript {
public:
    struct Action {
        double timeMs;
        Phase phase;
        double x, y;
    };

    static constexpr long kMaxTimeMs = 3600000;
    static constexpr std::size_t kMaxFileBytes = 4u << 20;

    // Reads a script; on failure returns nothing and sets error (with the line number).
    static std::optional<InputScript> parse(const std::string& text, std::string& error, double frameMs);
    static std::optional<InputScript> load(const std::filesystem::path& file, std::string& error,
                                           double frameMs);

    // Queues every action due at the frame that starts at nowMs.
    void queueDue(Input& input, double nowMs);
    bool finished() const { return due_.empty(); }
    // Whether the script holds no action at all.
    bool empty() const { return lines_.empty(); }
    // Time of the last action (0 for an empty script).
    double endMs() const { return endMs_; }
    // Called with every action as it is queued.
    std::function<void(const Action&)> onQueued;

private:
    // One line of the file: a single action, a tap (down and up at one point), or a drag
    // (down, a move per frame, the last move and up at its end).
    struct Line {
        enum class Kind { Single, Tap, Drag } kind = Kind::Single;
        double timeMs = 0;
        Phase phase = Phase::Began; // of a single action
        double x = 0, y = 0;
        double x2 = 0, y2 = 0, durationMs = 0; // a drag's end and length
        int moves = 0;                         // a drag's moves before its last one
        int next = 0;                          // how many of its actions are queued
    };
    int actionCount(const Line& l) const;
    Action action(const Line& l, int k) const;

    std::vector<Line> lines_; // in file order
    // The lines with actions still to come, keyed by the time of the next one and then by file
    // order (a min-heap), so that actions of one time keep the order they were written in.
    std::vector<std::pair<double, std::size_t>> due_;
    double frameMs_ = 0;
    double endMs_ = 0;
};

} // namespace engine::platform

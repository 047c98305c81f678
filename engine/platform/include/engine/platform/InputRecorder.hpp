#pragma once
// Writes every touch the game receives to a file in the input-file format (InputScript.hpp),
// so that the same run can be played again with --input and the same seed.
//
// A touch is written with the start time of the frame whose input step received it, in
// whole milliseconds rounded down: frames are 33.3 ms apart, so the rounded time still falls
// after the previous frame's start and the replay delivers the touch in the same frame.
// Coordinates are written in the shortest form that reads back to the same double. Lines go
// out as they happen (a crash keeps what was received so far); close() adds a comment with
// the number of frames run, which a replay passes as --frames to end on the same frame.

#include "engine/Input.hpp"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace engine {
class Runtime;
}

namespace engine::platform {

class InputRecorder {
public:
    // Starts listening to the runtime's input; header lines are written first as comments.
    InputRecorder(Runtime& runtime, const std::filesystem::path& file, const std::string& header = {});
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // False when the file could not be opened or a write failed.
    bool ok() const { return static_cast<bool>(out_); }
    // Stops listening and writes the closing comment; returns ok().
    bool close();
    std::uint64_t touches() const { return touches_; }

    // One line of the input-file format ("1266 down 384 690").
    static std::string line(double frameStartMs, Phase phase, double x, double y);

private:
    void received(Phase phase, double x, double y);
    Runtime& runtime_;
    std::ofstream out_;
    std::uint64_t touches_ = 0;
    bool open_ = true;
};

} // namespace engine::platform

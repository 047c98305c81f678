#include "engine/platform/InputRecorder.hpp"

#include "engine/Runtime.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace engine::platform {

namespace {

const char* actionName(Phase p) {
    switch (p) {
    case Phase::Began:
        return "down";
    case Phase::Moved:
        return "move";
    case Phase::Ended:
        return "up";
    case Phase::Cancelled:
        return "cancel";
    }
    return "cancel";
}

// The shortest text that reads back to the same double.
std::string shortest(double v) {
    char buf[32];
#if defined(__cpp_lib_to_chars)
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
#else
    // Libraries without floating-point to_chars: the fewest significant digits that read back,
    // in plain notation where %g would switch to an exponent for a whole number such as 100.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, v);
        if (std::strtod(buf, nullptr) != v) continue;
        if (std::strchr(buf, 'e') && std::fabs(v) >= 1 && std::fabs(v) < 1e17) continue;
        return buf;
    }
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
#endif
}

} // namespace

InputRecorder::InputRecorder(Runtime& runtime, const std::filesystem::path& file, const std::string& header)
    : runtime_(runtime), out_(file, std::ios::binary | std::ios::trunc) {
    if (out_) {
        std::istringstream lines(header);
        for (std::string l; std::getline(lines, l);)
            out_ << "# " << l << '\n';
        out_.flush();
    }
    runtime_.input().onReceived = [this](Phase p, double x, double y) { received(p, x, y); };
}

InputRecorder::~InputRecorder() {
    close();
}

std::string InputRecorder::line(double frameStartMs, Phase phase, double x, double y) {
    // The small lift keeps a frame start such as 999.99999 (frame 31) from rounding down to
    // a whole millisecond too far; the gap to the frame before is 33 ms either way.
    const auto ms = static_cast<long long>(std::floor(frameStartMs + 1e-6));
    return std::to_string(ms) + ' ' + actionName(phase) + ' ' + shortest(x) + ' ' + shortest(y);
}

void InputRecorder::received(Phase phase, double x, double y) {
    if (!out_) return;
    // The input step runs after the frame counter has moved on to the frame being run.
    const double frameStart = runtime_.now() - runtime_.frameMs();
    out_ << line(frameStart, phase, x, y) << '\n';
    out_.flush();
    ++touches_;
}

bool InputRecorder::close() {
    if (!open_) return ok();
    open_ = false;
    runtime_.input().onReceived = nullptr;
    if (out_) {
        out_ << "# frames: " << runtime_.frameCount() << '\n';
        out_.flush();
    }
    return ok();
}

} // namespace engine::platform

/*
 * Sends lines to stdout or stderr and, while a Capture exists, also to the newest one alone, which
 * keeps them off the terminal if it is quiet. Captures form a chain through previous_, so they
 * must be destroyed in reverse order of creation.
 */
#include "engine/Console.hpp"

#include <algorithm>
#include <cstdio>

namespace engine::console {

namespace {
Capture* active = nullptr;
bool echo = true;
} // namespace

void setEchoed(bool on) {
    echo = on;
}
bool echoed() {
    return echo;
}

void print(const std::string& line) {
    if (active) {
        active->lines_.push_back(line);
        if (active->quiet_) return;
    }
    if (!echo) return;
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void error(const std::string& line) {
    if (active) {
        active->lines_.push_back(line);
        if (active->quiet_) return;
    }
    // Turning echo off does not silence errors; flushing stdout first keeps earlier output ahead
    // of the error text.
    std::fflush(stdout);
    std::fputs(line.c_str(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

Capture::Capture(bool quiet) : quiet_(quiet), previous_(active) {
    active = this;
}
Capture::~Capture() {
    active = previous_;
}

bool Capture::contains(const std::string& line) const {
    return count(line) > 0;
}
size_t Capture::count(const std::string& line) const {
    return static_cast<size_t>(std::count(lines_.begin(), lines_.end(), line));
}

} // namespace engine::console

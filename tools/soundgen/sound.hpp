// A finished piece of audio before it is written: one channel for effects, two for music.
#pragma once

#include "dsp.hpp"

#include <utility>

namespace soundgen {

struct Sound {
    Buffer left;
    Buffer right; // empty for mono

    bool stereo() const { return !right.empty(); }
    std::size_t frames() const { return left.size(); }
    double seconds() const { return static_cast<double>(frames()) / kSampleRate; }
};

inline Sound mono(Buffer b) {
    return Sound{std::move(b), {}};
}

// Peak of the absolute sample value over every channel.
double peakOf(const Sound& s);
void applyGain(Sound& s, double gain);

// Integrated loudness in LUFS after the usual K-weighting, 400 ms blocks with 75 % overlap and the
// absolute (-70) and relative (-10 LU) gates. Sounds shorter than 200 ms are measured as if padded
// with silence to 200 ms, which roughly matches how the ear integrates short clicks.
double loudnessLufs(const Sound& s);

} // namespace soundgen

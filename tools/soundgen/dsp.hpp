// Small synthesis toolkit for the build-time sound generator: deterministic noise, band-limited
// oscillators, RBJ biquads, envelopes and a plain Schroeder reverb. Everything is mono float at
// kSampleRate; stereo material is two of these buffers.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <vector>

namespace soundgen {

inline constexpr int kSampleRate = 44100;
inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

using Buffer = std::vector<float>;

inline std::size_t samplesFor(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * kSampleRate));
}

// SplitMix64: tiny, fast and identical on every platform, so the same seed gives the same sound.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    // Uniform in [-1, 1).
    double bipolar() { return 2.0 * uniform() - 1.0; }

private:
    std::uint64_t state_;
};

// Robert Bristow-Johnson's cookbook biquads, transposed direct form II.
class Biquad {
public:
    static Biquad lowpass(double freq, double q);
    static Biquad highpass(double freq, double q);
    static Biquad bandpass(double freq, double q); // 0 dB peak gain
    static Biquad peaking(double freq, double q, double gainDb);

    double process(double x) {
        double y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }
    // Retune without clearing the state, for swept filters.
    void setBandpass(double freq, double q);
    void setLowpass(double freq, double q);

private:
    void set(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double z1_ = 0, z2_ = 0;
};

// PolyBLEP correction for a discontinuity at phase 0 (phase in [0, 1), dt = increment per sample).
inline double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Phase accumulator oscillator; frequency may change every sample.
class Osc {
public:
    explicit Osc(double phase = 0.0) : phase_(phase) {}
    double sine(double freq) { return std::sin(kTwoPi * advance(freq)); }
    double saw(double freq) {
        double dt = freq / kSampleRate;
        double p = advance(freq);
        return 2.0 * p - 1.0 - polyBlep(p, dt);
    }
    double square(double freq, double duty = 0.5) {
        double dt = freq / kSampleRate;
        double p = advance(freq);
        double v = p < duty ? 1.0 : -1.0;
        v += polyBlep(p, dt);
        double q = p - duty;
        if (q < 0) q += 1.0;
        v -= polyBlep(q, dt);
        return v;
    }
    double triangle(double freq) {
        double p = advance(freq);
        return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
    }

private:
    // Returns the phase for this sample, then steps it.
    double advance(double freq) {
        double p = phase_;
        phase_ += freq / kSampleRate;
        phase_ -= std::floor(phase_);
        return p;
    }
    double phase_;
};

// Envelope shapes, all taking time in seconds since the note began.
inline double expDecay(double t, double tau) {
    return t < 0 ? 0.0 : std::exp(-t / tau);
}
// Linear attack then exponential decay: the workhorse of percussive sounds.
inline double percEnv(double t, double attack, double tau) {
    if (t < 0) return 0.0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}
// Attack, hold at 1, linear release over `release` ending at `length`.
inline double gateEnv(double t, double attack, double length, double release) {
    if (t < 0 || t >= length) return 0.0;
    double a = t < attack ? t / attack : 1.0;
    double r = t > length - release ? (length - t) / release : 1.0;
    return a * r;
}

inline double midiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}
inline double dbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}

// Renders `seconds` of audio sample by sample; `f` gets the time in seconds.
template <class F> Buffer render(double seconds, F&& f) {
    Buffer out(samplesFor(seconds));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<float>(f(static_cast<double>(i) / kSampleRate));
    return out;
}

// Adds `src` into `dst` at `offset` samples; with `wrap` the part past the end continues at the start,
// which is how looped material gets tails that flow into its beginning.
void mixInto(Buffer& dst, const Buffer& src, std::size_t offset, double gain = 1.0, bool wrap = false);

// Short linear fades so one-shot sounds start and end on silence.
void fadeEdges(Buffer& buf, double fadeInSeconds, double fadeOutSeconds);

// Schroeder reverb (four combs into two allpasses). Returns the wet signal only.
class Reverb {
public:
    Reverb(double roomSize, double damping, int spread = 0);
    double process(double x);

private:
    struct Comb {
        std::vector<double> line;
        std::size_t pos = 0;
        double store = 0;
    };
    struct Allpass {
        std::vector<double> line;
        std::size_t pos = 0;
    };
    Comb combs_[4];
    Allpass allpasses_[2];
    double feedback_;
    double damping_;
};

} // namespace soundgen

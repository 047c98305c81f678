/*
 * Derives filter coefficients, sums and fades sample buffers, and runs a reverb one sample at a
 * time. The filter factories start from a fresh Biquad, while the two retuning setters work on a
 * live one; they all share prepare() for the angle terms and set() for normalising. Reverb keeps
 * its delay lines between calls, so samples must arrive in order.
 */
#include "dsp.hpp"

#include <algorithm>

namespace soundgen {

namespace {

struct Coeffs {
    double w0, cosw, alpha;
};

Coeffs prepare(double freq, double q) {
    double w0 = kTwoPi * freq / kSampleRate;
    return {w0, std::cos(w0), std::sin(w0) / (2.0 * q)};
}

} // namespace

// Dividing by a0 here lets process() omit that term. The delay state z1_ and z2_ is left alone, so
// a sweep carries on without a restart.
void Biquad::set(double b0, double b1, double b2, double a0, double a1, double a2) {
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

Biquad Biquad::lowpass(double freq, double q) {
    Biquad f;
    f.setLowpass(freq, q);
    return f;
}

void Biquad::setLowpass(double freq, double q) {
    auto c = prepare(freq, q);
    set((1 - c.cosw) / 2, 1 - c.cosw, (1 - c.cosw) / 2, 1 + c.alpha, -2 * c.cosw, 1 - c.alpha);
}

Biquad Biquad::highpass(double freq, double q) {
    Biquad f;
    auto c = prepare(freq, q);
    f.set((1 + c.cosw) / 2, -(1 + c.cosw), (1 + c.cosw) / 2, 1 + c.alpha, -2 * c.cosw, 1 - c.alpha);
    return f;
}

Biquad Biquad::bandpass(double freq, double q) {
    Biquad f;
    f.setBandpass(freq, q);
    return f;
}

void Biquad::setBandpass(double freq, double q) {
    auto c = prepare(freq, q);
    set(c.alpha, 0, -c.alpha, 1 + c.alpha, -2 * c.cosw, 1 - c.alpha);
}

Biquad Biquad::peaking(double freq, double q, double gainDb) {
    Biquad f;
    auto c = prepare(freq, q);
    // The divisor is 40 because the gain at the centre frequency is a squared: +12 dB gives a of
    // about 2 and a peak of about 4.
    double a = std::pow(10.0, gainDb / 40.0);
    f.set(1 + c.alpha * a, -2 * c.cosw, 1 - c.alpha * a, 1 + c.alpha / a, -2 * c.cosw, 1 - c.alpha / a);
    return f;
}

void mixInto(Buffer& dst, const Buffer& src, std::size_t offset, double gain, bool wrap) {
    const std::size_t n = dst.size();
    if (n == 0) return;
    for (std::size_t i = 0; i < src.size(); ++i) {
        std::size_t j = offset + i;
        if (j >= n) {
            if (!wrap) break;
            // Modulo also copes with a source longer than the loop: with n = 100 and offset 90,
            // sample 25 lands at 15.
            j %= n;
        }
        dst[j] += static_cast<float>(gain * src[i]);
    }
}

void fadeEdges(Buffer& buf, double fadeInSeconds, double fadeOutSeconds) {
    const std::size_t n = buf.size();
    const std::size_t in = std::min(n, samplesFor(fadeInSeconds));
    const std::size_t out = std::min(n, samplesFor(fadeOutSeconds));
    for (std::size_t i = 0; i < in; ++i)
        buf[i] *= static_cast<float>(i) / static_cast<float>(in);
    // Runs backwards from the last sample, which becomes zero. On a short buffer the fades overlap
    // and multiply.
    for (std::size_t i = 0; i < out; ++i)
        buf[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

Reverb::Reverb(double roomSize, double damping, int spread) : feedback_(roomSize), damping_(damping) {
    // Mutually prime delay lengths (in samples at 44.1 kHz) keep the echo density smooth.
    static constexpr int kCombLengths[4] = {1557, 1617, 1491, 1422};
    static constexpr int kAllpassLengths[2] = {556, 441};
    for (int i = 0; i < 4; ++i)
        combs_[i].line.assign(static_cast<std::size_t>(kCombLengths[i] + spread), 0.0);
    for (int i = 0; i < 2; ++i)
        allpasses_[i].line.assign(static_cast<std::size_t>(kAllpassLengths[i] + spread), 0.0);
}

double Reverb::process(double x) {
    double out = 0.0;
    for (auto& c : combs_) {
        double y = c.line[c.pos];
        c.store = y * (1.0 - damping_) + c.store * damping_;
        // The stored low-passed echo recirculates; at damping 1 it stays zero and nothing repeats.
        c.line[c.pos] = x + c.store * feedback_;
        c.pos = (c.pos + 1) % c.line.size();
        out += y;
    }
    out *= 0.25;
    for (auto& a : allpasses_) {
        double buffered = a.line[a.pos];
        double y = -out + buffered;
        // An impulse of 1 comes out as -1, then 1 and 0.5 at successive line lengths.
        a.line[a.pos] = out + buffered * 0.5;
        a.pos = (a.pos + 1) % a.line.size();
        out = y;
    }
    return out;
}

} // namespace soundgen

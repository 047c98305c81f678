/*
 * Measures how loud a sound is heard to be and its highest sample, and scales it by a linear gain.
 * For loudness, each channel runs through a two-stage filter and is squared, the channels' powers
 * are added, and overlapping block means are gated twice before the average is turned into LUFS.
 * Filter state lives only as long as one pass over one channel, so measurements don't affect each
 * other.
 */
#include "sound.hpp"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {

// K-weighting: a +4 dB high shelf near 1.7 kHz (the head's acoustic effect) followed by a 38 Hz
// high-pass (the ear's low-frequency roll-off), designed for the generator's sample rate through the
// bilinear transform of the analog prototypes.
struct KWeighting {
    double b[2][3];
    double a[2][3];
    double z[2][2] = {{0, 0}, {0, 0}};

    KWeighting() {
        const double pi = std::numbers::pi;
        {
            const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
            const double k = std::tan(pi * f0 / kSampleRate);
            // Linear shelf gain, about 1.585 for 4 dB. The coefficients below give gain 1 at DC
            // and vh at the Nyquist frequency.
            const double vh = std::pow(10.0, gainDb / 20.0);
            const double vb = std::pow(vh, 0.4996667741545416);
            const double a0 = 1.0 + k / q + k * k;
            b[0][0] = (vh + vb * k / q + k * k) / a0;
            b[0][1] = 2.0 * (k * k - vh) / a0;
            b[0][2] = (vh - vb * k / q + k * k) / a0;
            a[0][1] = 2.0 * (k * k - 1.0) / a0;
            a[0][2] = (1.0 - k / q + k * k) / a0;
        }
        {
            const double f0 = 38.13547087602444, q = 0.5003270373238773;
            const double k = std::tan(pi * f0 / kSampleRate);
            const double a0 = 1.0 + k / q + k * k;
            // These sum to zero, so a constant offset adds nothing to the loudness once the filter
            // settles.
            b[1][0] = 1.0;
            b[1][1] = -2.0;
            b[1][2] = 1.0;
            a[1][1] = 2.0 * (k * k - 1.0) / a0;
            a[1][2] = (1.0 - k / q + k * k) / a0;
        }
    }

    // Runs one sample through both stages in series. Samples must arrive in order, since z carries
    // the history.
    double process(double x) {
        for (int s = 0; s < 2; ++s) {
            double y = b[s][0] * x + z[s][0];
            // Reads z[s][1] from the previous sample, so it has to come before the next line
            // overwrites it.
            z[s][0] = b[s][1] * x - a[s][1] * y + z[s][1];
            z[s][1] = b[s][2] * x - a[s][2] * y;
            x = y;
        }
        return x;
    }
};

std::vector<double> weightedSquares(const Buffer& in, std::size_t length) {
    KWeighting k;
    std::vector<double> out(length, 0.0);
    for (std::size_t i = 0; i < length; ++i) {
        // Zeros past the end let the filter ring out into the padding.
        double y = k.process(i < in.size() ? in[i] : 0.0);
        out[i] = y * y;
    }
    return out;
}

} // namespace

double peakOf(const Sound& s) {
    double p = 0.0;
    for (float v : s.left)
        p = std::max(p, static_cast<double>(std::fabs(v)));
    for (float v : s.right)
        p = std::max(p, static_cast<double>(std::fabs(v)));
    return p;
}

void applyGain(Sound& s, double gain) {
    for (auto& v : s.left)
        v = static_cast<float>(v * gain);
    for (auto& v : s.right)
        v = static_cast<float>(v * gain);
}

double loudnessLufs(const Sound& s) {
    const std::size_t length = std::max(s.frames(), samplesFor(0.2));
    std::vector<double> power = weightedSquares(s.left, length);
    if (s.stereo()) {
        std::vector<double> r = weightedSquares(s.right, length);
        for (std::size_t i = 0; i < length; ++i)
            power[i] += r[i];
    }
    // Prefix sums make every block's mean a subtraction.
    std::vector<double> prefix(length + 1, 0.0);
    for (std::size_t i = 0; i < length; ++i)
        prefix[i + 1] = prefix[i] + power[i];

    const std::size_t block = std::min(length, samplesFor(0.4));
    // A quarter block gives the 75 % overlap: 1000 samples with a block of 400 step by 100,
    // starting at 0 to 600, seven blocks. The minimum of 1 keeps the loop advancing.
    const std::size_t step = std::max<std::size_t>(1, block / 4);
    std::vector<double> blocks;
    for (std::size_t start = 0; start + block <= length; start += step)
        blocks.push_back((prefix[start + block] - prefix[start]) / static_cast<double>(block));

    // The floor keeps log10 finite for digital silence.
    auto lufs = [](double meanSquare) { return -0.691 + 10.0 * std::log10(std::max(meanSquare, 1e-20)); };
    auto gatedMean = [&](double gate) {
        double sum = 0.0;
        int count = 0;
        for (double b : blocks)
            if (lufs(b) > gate) {
                sum += b;
                ++count;
            }
        return count ? sum / count : 0.0;
    };
    const double absolute = gatedMean(-70.0);
    // No block passed the absolute gate, so a finite floor is returned.
    if (absolute <= 0.0) return -120.0;
    // A first mean of -20 LUFS sets the gate at -30. The loudest block is never below that mean,
    // so this pass can't come up empty.
    return lufs(gatedMean(lufs(absolute) - 10.0));
}

} // namespace soundgen

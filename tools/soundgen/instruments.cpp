/*
 * Synthesises single notes and hits as sample buffers for the effects and jingles to mix at chosen
 * offsets. Apart from struck and plucked, which run their own loops, the voices hand render a
 * lambda that multiplies an envelope by a source, usually filtered. Oscillators and filters are
 * local to each call, but noise comes from the caller's Rng, so adding, lengthening or reordering
 * noisy calls changes what later ones draw. withReverb works on a finished mix rather than a note.
 */
#include "instruments.hpp"

#include <algorithm>

namespace soundgen {

namespace {

// Voices are rendered into fixed-length buffers; a ring still sounding when the buffer ends would
// stop with a click, so every voice closes with a short fade.
Buffer closed(Buffer b) {
    const double seconds = static_cast<double>(b.size()) / kSampleRate;
    // The fade-in is zero to keep the attack intact. The fade-out is 20 ms, or a quarter of
    // buffers shorter than 80 ms: a 30 ms hit fades over 7.5 ms.
    fadeEdges(b, 0.0, std::min(0.02, 0.25 * seconds));
    return b;
}

} // namespace

// The end is not faded here, so a partial with a long decay can be cut off mid-ring unless the
// caller fades it.
Buffer struck(double freq, double seconds, std::initializer_list<Partial> partials, double attack) {
    Buffer out(samplesFor(seconds), 0.0f);
    for (const Partial& p : partials) {
        const double f = freq * p.ratio;
        if (f >= kSampleRate * 0.45) continue; // would alias
        const double w = kTwoPi * f / kSampleRate;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            out[i] += static_cast<float>(p.amp * percEnv(t, attack, p.decay) *
                                         std::sin(w * static_cast<double>(i)));
        }
    }
    return out;
}

Buffer plucked(Rng& rng, double freq, double seconds, double damping, double brightness) {
    Buffer out(samplesFor(seconds));
    // Fractional delay through linear interpolation keeps the tuning right at high pitches.
    const double period = kSampleRate / freq;
    // The two extra slots leave room for both interpolation taps behind the write position. With a
    // period of 100.4, len is 102, and at w = 0 the taps are slots 2 and 1, weighted 0.6 and 0.4.
    const std::size_t len = static_cast<std::size_t>(period) + 2;
    std::vector<double> line(len);
    Biquad tone = Biquad::lowpass(std::min(18000.0, 800.0 + brightness * 12000.0), 0.7);
    for (auto& v : line)
        v = tone.process(rng.bipolar());
    double prev = 0.0;
    const double frac = period - std::floor(period);
    std::size_t w = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::size_t r0 = (w + len - static_cast<std::size_t>(period)) % len;
        // Adding len before subtracting keeps the unsigned index from wrapping below zero.
        const std::size_t r1 = (r0 + len - 1) % len;
        const double x = line[r0] * (1.0 - frac) + line[r1] * frac;
        // Two-point average is the classic loop lowpass; `damping` scales the loop gain.
        const double y = damping * 0.5 * (x + prev);
        prev = x;
        line[w] = y;
        w = (w + 1) % len;
        out[i] = static_cast<float>(x);
    }
    return closed(std::move(out));
}

Buffer brass(double freq, double seconds, double brightness, double vibratoDepth) {
    const double tail = 0.12;
    Osc a, b(0.37), vib;
    Biquad lp = Biquad::lowpass(1000, 0.9);
    return render(seconds + tail, [&, n = 0](double t) mutable {
        const double env = gateEnv(t, 0.03, seconds + tail, tail + 0.02);
        // The horn's "blat": brightness rises fast with the attack and settles a little lower.
        const double swell = std::min(1.0, t / 0.05) * (0.8 + 0.2 * expDecay(t, 0.15));
        const double vibrato = 1.0 + vibratoDepth * std::min(1.0, t / 0.3) * vib.sine(5.2);
        const double f = freq * vibrato;
        // The cutoff is refreshed every 16 samples, starting with the first, so the 1000 Hz set
        // above is never heard. At 440 Hz, brightness 0.8 and full swell and envelope it is 440 *
        // 6.3 = 2772 Hz.
        if ((n++ & 15) == 0)
            lp.setLowpass(std::min(16000.0, f * (1.5 + 6.0 * brightness * swell * env)), 1.2);
        const double x = 0.5 * (a.saw(f) + b.saw(f * 1.004));
        return env * lp.process(x);
    });
}

Buffer squareLead(double freq, double seconds, double duty, double release) {
    Osc o, vib;
    Biquad lp = Biquad::lowpass(4500, 0.7);
    const double total = seconds + release;
    return render(total, [&](double t) {
        const double env = gateEnv(t, 0.004, total, release) * (0.75 + 0.25 * expDecay(t, 0.08));
        // Vibrato is absent for the first 0.15 s and reaches full depth at 0.35 s, so short notes
        // stay steady.
        const double vibrato = 1.0 + 0.006 * std::clamp((t - 0.15) / 0.2, 0.0, 1.0) * vib.sine(5.8);
        return env * lp.process(o.square(freq * vibrato, duty));
    });
}

Buffer thump(double fromHz, double toHz, double sweepTau, double ampTau, double seconds) {
    Osc o;
    return closed(render(seconds, [&](double t) {
        // After one sweepTau about 37% of the drop remains: 150 to 70 Hz has reached roughly 99
        // Hz.
        const double f = toHz + (fromHz - toHz) * std::exp(-t / sweepTau);
        return percEnv(t, 0.001, ampTau) * o.sine(f);
    }));
}

Buffer noiseHit(Rng& rng, double freq, double q, double attack, double tau, double seconds) {
    Biquad bp = Biquad::bandpass(freq, q);
    // A bandpass with 0 dB peak loses level as it narrows; scale back by the square root of Q.
    const double makeup = std::sqrt(q);
    return render(seconds,
                  [&](double t) { return makeup * percEnv(t, attack, tau) * bp.process(rng.bipolar()); });
}

Buffer voice(Rng& rng, const VoiceLine& line) {
    // The random vibrato start keeps singers sharing an Rng from wavering in step.
    Osc glottis, vib(rng.uniform());
    Biquad tilt = Biquad::lowpass(2500, 0.6);
    Biquad formants[3];
    Biquad breathBand = Biquad::bandpass(1800, 0.8);
    const double total = line.seconds;
    int n = 0;
    return render(total, [&](double t) {
        const double u = std::clamp(t / total, 0.0, 1.0);
        const double s = u * u * (3.0 - 2.0 * u); // smoothstep keeps the glides natural
        if ((n++ & 31) == 0)
            for (int k = 0; k < 3; ++k) {
                const double f = line.from.f[k] + (line.to.f[k] - line.from.f[k]) * s;
                const double bw = line.from.bw[k] + (line.to.bw[k] - line.from.bw[k]) * s;
                // Q is centre over bandwidth, so 730 Hz with a 90 Hz band gives about 8.1;
                // bandwidths must not be zero.
                formants[k].setBandpass(f, f / bw);
            }
        // The glide is geometric, so equal steps sound like equal intervals: 200 to 50 Hz passes
        // 100 Hz halfway. Both ends must be positive.
        const double pitch = line.startHz * std::pow(line.endHz / line.startHz, s) *
                             (1.0 + line.vibratoDepth * vib.sine(line.vibratoHz));
        // Breath is mixed in before the formants, so the noise takes on the vowel's colour too.
        const double source = tilt.process(glottis.saw(pitch)) * (1.0 - line.breath) +
                              line.breath * breathBand.process(rng.bipolar()) * 3.0;
        double y = 0.0;
        for (int k = 0; k < 3; ++k) {
            const double g = line.from.gain[k] + (line.to.gain[k] - line.from.gain[k]) * s;
            y += g * formants[k].process(source);
        }
        return gateEnv(t, line.attack, total, line.release) * y;
    });
}

Buffer withReverb(const Buffer& dry, double wet, double room, double damping, double tailSeconds) {
    Buffer out(dry.size() + samplesFor(tailSeconds), 0.0f);
    Reverb rv(room, damping);
    Biquad hp = Biquad::highpass(250, 0.7); // keep the low end dry so thuds stay tight
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Past the end of dry the filters keep running on silence, which lets the tail ring out.
        const double x = i < dry.size() ? dry[i] : 0.0;
        out[i] = static_cast<float>(x + wet * rv.process(hp.process(x)));
    }
    return out;
}

} // namespace soundgen

// Short interface and machine sounds: clicks, taps, drops, coins, the claw's mechanics, the wheel's
// ratchet, the pinball's bumpers and plunger, and the two loops (claw motor, plinko pegs).
#include "instruments.hpp"
#include "recipes.hpp"

#include <algorithm>
#include <utility>

namespace soundgen {

namespace {

Sound oneShot(Buffer b, double fadeIn = 0.0005, double fadeOut = 0.01) {
    fadeEdges(b, fadeIn, fadeOut);
    return mono(std::move(b));
}

// Renders a periodic process twice and keeps the second lap: filters and resonators then start the
// lap in the state they end it in, so the loop's seam is as smooth as the rest of it.
template <class F> Buffer secondLap(std::size_t length, F&& sample) {
    Buffer out(length);
    for (std::size_t i = 0; i < 2 * length; ++i) {
        const double v = sample(i % length);
        if (i >= length) out[i - length] = static_cast<float>(v);
    }
    return out;
}

} // namespace

void startAtZeroCrossing(Buffer& loop) {
    const std::size_t n = loop.size();
    std::size_t best = 0;
    double bestJump = 1e9;
    for (std::size_t i = 0; i < n; ++i) {
        const float prev = loop[(i + n - 1) % n];
        const float cur = loop[i];
        if (prev < 0.0f && cur >= 0.0f) {
            // Among rising crossings, take the one whose first sample is closest to zero.
            const double jump = std::fabs(cur);
            if (jump < bestJump) {
                bestJump = jump;
                best = i;
            }
        }
    }
    std::rotate(loop.begin(), loop.begin() + static_cast<long>(best), loop.end());
}

Sound buttonPop() {
    Rng rng(11);
    Buffer body = render(0.12, [o = Osc()](double t) mutable {
        const double f = 700.0 + 1300.0 * std::exp(-t / 0.008);
        return percEnv(t, 0.0008, 0.022) * o.sine(f);
    });
    mixInto(body, noiseHit(rng, 4000, 1.2, 0.0003, 0.002, 0.02), 0, 0.5);
    return oneShot(body);
}

Sound clawButtonClack() {
    Rng rng(12);
    Buffer out(samplesFor(0.16), 0.0f);
    // A big arcade push-button: the plunger bottoms out, then springs back a little softer.
    for (auto [at, level] : {std::pair{0.0, 1.0}, std::pair{0.065, 0.55}}) {
        Buffer hit = noiseHit(rng, 2800, 1.5, 0.0004, 0.004, 0.05);
        mixInto(hit, struck(420, 0.05, {{1.0, 0.9, 0.012}, {2.63, 0.35, 0.006}}), 0);
        mixInto(out, hit, samplesFor(at), level);
    }
    return oneShot(out);
}

Sound goodAlertTwoNotes() {
    Buffer out(samplesFor(0.6), 0.0f);
    const double notes[] = {midiToHz(84), midiToHz(91)}; // C6 then G6
    for (int k = 0; k < 2; ++k) {
        Buffer n = struck(notes[k], 0.5, {{1.0, 1.0, 0.25}, {2.0, 0.3, 0.12}, {3.01, 0.15, 0.06}}, 0.002);
        mixInto(out, n, samplesFor(0.09 * k), k == 0 ? 0.8 : 1.0);
    }
    return oneShot(withReverb(out, 0.25, 0.75, 0.4, 0.3));
}

Sound goodAlertArpeggio() {
    Buffer out(samplesFor(0.8), 0.0f);
    const int notes[] = {72, 76, 79, 84}; // C major, up to the octave
    for (int k = 0; k < 4; ++k) {
        Buffer n =
            struck(midiToHz(notes[k]), 0.5, {{1.0, 1.0, 0.18}, {3.93, 0.25, 0.03}, {9.2, 0.06, 0.01}}, 0.001);
        mixInto(out, n, samplesFor(0.07 * k), 0.7 + 0.1 * k);
    }
    return oneShot(withReverb(out, 0.25, 0.75, 0.4, 0.3));
}

Sound clawDetach() {
    Rng rng(13);
    const double len = 0.75;
    // The latch lets go with a clunk, then the hook's winch whirrs as it pays out cable.
    Buffer out = thump(180, 90, 0.02, 0.05, len);
    mixInto(out, noiseHit(rng, 1800, 1.0, 0.0005, 0.006, 0.05), 0, 0.7);
    Osc motor, gear;
    Biquad lp = Biquad::lowpass(900, 0.8);
    Buffer whirr = render(len - 0.06, [&](double t) {
        const double f = 240.0 - 70.0 * t;
        const double env = std::min(1.0, t / 0.08) * std::max(0.0, 1.0 - t / (len - 0.06));
        // Gear teeth meshing: a soft pulse per tooth rather than a hard on-off buzz.
        const double tooth = 0.5 + 0.5 * gear.sine(32.0 - 8.0 * t);
        const double rattle = 0.7 + 0.3 * tooth * tooth * tooth * tooth;
        return env * rattle * lp.process(motor.saw(f));
    });
    mixInto(out, whirr, samplesFor(0.05), 0.45);
    return oneShot(out);
}

Sound clawRelease() {
    Rng rng(14);
    Buffer out(samplesFor(0.45), 0.0f);
    // Metal fingers spring open: two inharmonic clinks and a puff of air from the actuator.
    Buffer clink = struck(2300, 0.2, {{1.0, 1.0, 0.05}, {1.61, 0.6, 0.035}, {2.22, 0.4, 0.02}});
    mixInto(out, clink, 0, 0.6);
    mixInto(out, clink, samplesFor(0.045), 0.35);
    mixInto(out, noiseHit(rng, 3500, 0.7, 0.01, 0.07, 0.35), samplesFor(0.01), 0.35);
    mixInto(out, thump(260, 140, 0.01, 0.03, 0.1), 0, 0.5);
    return oneShot(out);
}

Sound coinGrab() {
    // The classic two-step coin: a short B5 then a ringing E6, with a metallic overtone.
    Buffer out(samplesFor(0.6), 0.0f);
    Buffer first = struck(midiToHz(83), 0.08, {{1.0, 1.0, 0.5}, {2.0, 0.25, 0.2}, {2.76, 0.2, 0.1}});
    fadeEdges(first, 0.0005, 0.008);
    mixInto(out, first, 0);
    mixInto(out, struck(midiToHz(88), 0.52, {{1.0, 1.0, 0.22}, {2.0, 0.25, 0.1}, {2.76, 0.25, 0.06}}),
            samplesFor(0.075));
    return oneShot(out);
}

Sound waterDrop() {
    // A drop hitting water rings a bubble whose pitch rises as it collapses.
    Buffer drop = render(0.2, [o = Osc()](double t) mutable {
        const double f = 500.0 + 1400.0 * (1.0 - std::exp(-t / 0.02));
        return percEnv(t, 0.002, 0.03) * o.sine(f);
    });
    fadeEdges(drop, 0.0, 0.02);
    return oneShot(withReverb(drop, 0.2, 0.7, 0.5, 0.25));
}

Sound waterDripSmall() {
    auto drip = [](double from, double to, double tau) {
        Buffer b = render(0.1, [o = Osc(), from, to, tau](double t) mutable {
            const double f = from + (to - from) * (1.0 - std::exp(-t / 0.012));
            return percEnv(t, 0.001, tau) * o.sine(f);
        });
        fadeEdges(b, 0.0, 0.02);
        return b;
    };
    Buffer out(samplesFor(0.35), 0.0f);
    mixInto(out, drip(1100, 2900, 0.016), 0);
    mixInto(out, drip(1300, 3100, 0.01), samplesFor(0.16), 0.25); // a smaller drip follows
    return oneShot(withReverb(out, 0.3, 0.78, 0.3, 0.3));
}

Sound motorHumLoop() {
    // One second of motor: every component has a whole number of cycles per second (60 Hz mains
    // hum and its harmonics, a 900 Hz gear whine, a 6 Hz wobble), so the buffer is exactly periodic.
    const std::size_t length = samplesFor(1.0);
    Rng rng(15);
    Buffer noise(length);
    for (auto& v : noise)
        v = static_cast<float>(rng.bipolar());
    Biquad brush = Biquad::bandpass(2400, 0.9);
    Biquad rumble = Biquad::lowpass(300, 0.7);
    Buffer out = secondLap(length, [&](std::size_t i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double hum = 0.0;
        for (int h = 1; h <= 8; ++h)
            hum += std::sin(kTwoPi * 60.0 * h * t + 0.7 * h) / (h * 1.3);
        const double wobble = 1.0 + 0.15 * std::sin(kTwoPi * 6.0 * t);
        const double whine = 0.12 * std::sin(kTwoPi * 900.0 * t) * (1.0 + 0.5 * std::sin(kTwoPi * 3.0 * t));
        // Brush noise pulses with the commutator at twice the mains frequency.
        const double pulse = 0.6 + 0.4 * std::sin(kTwoPi * 120.0 * t);
        const double hiss = 0.25 * brush.process(noise[i]) * pulse + 0.3 * rumble.process(noise[i]);
        return wobble * (0.55 * hum + whine) + hiss;
    });
    startAtZeroCrossing(out);
    return mono(std::move(out));
}

Sound pluck() {
    Rng rng(16);
    // A rubber-band pop: a quick upward blip into a short, bright plucked string.
    Buffer out = plucked(rng, midiToHz(76), 0.4, 0.992, 0.8);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] *= static_cast<float>(expDecay(i / double(kSampleRate), 0.09));
    Buffer blip = render(
        0.04, [o = Osc()](double t) mutable { return percEnv(t, 0.001, 0.01) * o.sine(400.0 + 6000.0 * t); });
    mixInto(out, blip, 0, 0.6);
    return oneShot(out);
}

Sound prizeCaught() {
    Buffer out(samplesFor(0.7), 0.0f);
    // The prize lands with a soft thunk, and a little sparkle runs up from it.
    mixInto(out, thump(160, 70, 0.03, 0.08, 0.3), 0, 0.9);
    const int notes[] = {79, 83, 86, 91}; // G major, rising
    for (int k = 0; k < 4; ++k) {
        Buffer n = struck(midiToHz(notes[k]), 0.4, {{1.0, 1.0, 0.15}, {2.0, 0.3, 0.06}, {3.0, 0.1, 0.03}});
        mixInto(out, n, samplesFor(0.06 + 0.045 * k), 0.35);
    }
    return oneShot(withReverb(out, 0.22, 0.75, 0.4, 0.3));
}

Sound tap() {
    Rng rng(17);
    Buffer out = struck(820, 0.09, {{1.0, 1.0, 0.012}, {2.4, 0.4, 0.006}});
    mixInto(out, noiseHit(rng, 2200, 3.0, 0.0003, 0.003, 0.03), 0, 0.3);
    return oneShot(out);
}

Sound wheelRatchet() {
    Rng rng(18);
    // The wheel turns four times in the first second, then about one more turn over 2.2 s: a pawl
    // flicks over the pegs quickly, then ever more slowly, and settles with a last clack.
    const double total = 3.6;
    Buffer out(samplesFor(total), 0.0f);
    auto tick = [&](double level, double pitch) {
        Buffer t = noiseHit(rng, 4200, 3.0, 0.0002, 0.0025, 0.03);
        mixInto(t, struck(pitch, 0.03, {{1.0, 0.8, 0.007}, {1.7, 0.3, 0.004}}), 0);
        return std::pair{t, level};
    };
    double t = 0.0;
    while (t < 3.25) {
        const double rate = t < 1.0 ? 24.0 : 24.0 * std::max(0.12, 0.32 - 0.2 * (t - 1.0) / 2.2);
        auto [b, level] = tick(0.75 + 0.25 * rng.uniform(), 2000 + 300 * rng.uniform());
        mixInto(out, b, samplesFor(t), level);
        t += 1.0 / rate;
    }
    auto [last, level] = tick(1.0, 1500);
    mixInto(out, last, samplesFor(3.3), level);
    mixInto(out, thump(200, 120, 0.01, 0.03, 0.12), samplesFor(3.3), 0.5);
    // Air moving around the spinning wheel, loud while fast.
    Biquad bp = Biquad::bandpass(600, 0.8);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double s = static_cast<double>(i) / kSampleRate;
        const double speed = s < 1.0 ? 1.0 : std::max(0.0, 0.3 * (1.0 - (s - 1.0) / 2.3));
        out[i] += static_cast<float>(0.12 * speed * std::min(1.0, s / 0.05) * bp.process(rng.bipolar()));
    }
    return oneShot(out);
}

Sound bumper(int variant) {
    Rng rng(static_cast<std::uint64_t>(20 + variant));
    // A pop bumper: solenoid thud, skirt slap, and the electric ring of the bumper's cap.
    static constexpr double kRing[4] = {1180, 1400, 0, 990};
    static constexpr double kThud[4] = {95, 110, 130, 85};
    const int v = std::clamp(variant, 1, 4) - 1;
    Buffer out = thump(kThud[v] * 2.2, kThud[v], 0.015, 0.07, 0.45);
    if (kRing[v] > 0) {
        mixInto(out, struck(kRing[v], 0.4, {{1.0, 0.5, 0.12}, {1.5, 0.25, 0.07}, {2.01, 0.15, 0.04}}), 0);
        mixInto(out, noiseHit(rng, 3000, 1.0, 0.0003, 0.004, 0.04), 0, 0.5);
    } else {
        // The third doubles as the flipper's hit: a dry plastic thwack without the ring.
        mixInto(out, noiseHit(rng, 1600, 1.2, 0.0003, 0.012, 0.1), 0, 0.9);
        mixInto(out, struck(560, 0.08, {{1.0, 0.5, 0.015}, {2.3, 0.2, 0.008}}), 0);
    }
    return oneShot(out);
}

Sound plinkoLoop() {
    // Two seconds of a coin tumbling through pegs. The hits are laid out on a circle: the ring of the
    // last hits carries over into the start, so the loop has no seam.
    const std::size_t length = samplesFor(2.0);
    Rng rng(30);
    Buffer out(length, 0.0f);
    const int scale[] = {84, 86, 88, 91, 93, 96}; // C major pentatonic, high
    double t = 0.0;
    while (t < 2.0) {
        const double freq = midiToHz(scale[rng.next() % 6]) * (1.0 + 0.004 * rng.bipolar());
        Buffer hit = struck(freq, 0.35, {{1.0, 1.0, 0.07}, {2.32, 0.35, 0.03}, {4.1, 0.12, 0.012}});
        Buffer click = noiseHit(rng, 5000, 2.0, 0.0002, 0.002, 0.01);
        mixInto(hit, click, 0, 0.5);
        mixInto(out, hit, samplesFor(t), 0.55 + 0.45 * rng.uniform(), true);
        t += 0.17 + 0.1 * rng.uniform();
    }
    // The coin rolls on the board between pegs: a faint periodic rumble.
    Buffer noise(length);
    for (auto& v : noise)
        v = static_cast<float>(rng.bipolar());
    Biquad roll = Biquad::bandpass(900, 1.5);
    Buffer rumble = secondLap(length, [&](std::size_t i) { return 0.05 * roll.process(noise[i]); });
    mixInto(out, rumble, 0);
    startAtZeroCrossing(out);
    return mono(std::move(out));
}

Sound pinballShoot() {
    Rng rng(31);
    const double len = 0.8;
    // The plunger slams the ball: a thud, the spring's twang wobbling in pitch, and the ball's whoosh.
    Buffer out(samplesFor(len), 0.0f);
    mixInto(out, thump(150, 70, 0.02, 0.06, 0.3), 0);
    Osc spring, wobble;
    Buffer twang = render(len, [&](double t) {
        const double f = 190.0 * (1.0 + 0.25 * expDecay(t, 0.15) * wobble.sine(16.0));
        return percEnv(t, 0.002, 0.18) * (spring.sine(f) + 0.3 * std::sin(kTwoPi * 2.0 * f * t));
    });
    mixInto(out, twang, 0, 0.6);
    Biquad bp;
    Buffer whoosh = render(0.5, [&, n = 0](double t) mutable {
        if ((n++ & 15) == 0) bp.setBandpass(500.0 + 5000.0 * t, 1.2);
        return std::sin(std::numbers::pi * t / 0.5) * bp.process(rng.bipolar());
    });
    mixInto(out, whoosh, samplesFor(0.02), 0.7);
    return oneShot(out);
}

} // namespace soundgen

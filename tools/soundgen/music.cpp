// The menu music: 16 bars of a bright pop tune at 120 BPM (32 s), written as a circle. Every note is
// mixed in with wrap-around, so the ring of the last bar's notes sounds over the first bar, and the
// reverb runs over two laps with the second one kept, so its tail also flows across the seam. The
// harmony ends on G, the dominant, which leads straight back into the opening C.
#include "instruments.hpp"
#include "recipes.hpp"

#include <array>
#include <vector>

namespace soundgen {

namespace {

constexpr double kEighth = 0.25; // seconds, at 120 BPM
constexpr int kBars = 16;
constexpr std::size_t kBarSamples = 88200; // 8 eighths of 11025 samples
constexpr std::size_t kLoopSamples = kBars * kBarSamples;

std::size_t slotSample(int bar, double slot) {
    return static_cast<std::size_t>(bar) * kBarSamples +
           static_cast<std::size_t>(std::lround(slot * 11025.0));
}

struct MelodyNote {
    double slot;   // eighth within the bar
    double length; // in eighths
    int midi;
};

// Chords by bar, as three MIDI notes each; the bass plays the first letter's root.
enum Chord { C, G, Am, F };
constexpr std::array<Chord, kBars> kProgression = {C, G, Am, F, C, G, F, G, Am, F, C, G, F, G, C, G};

std::array<int, 3> chordNotes(Chord c) {
    switch (c) {
    case C:
        return {60, 64, 67};
    case G:
        return {59, 62, 67};
    case Am:
        return {57, 60, 64};
    case F:
        return {57, 60, 65};
    }
    return {60, 64, 67};
}

int bassRoot(Chord c) {
    switch (c) {
    case C:
        return 36;
    case G:
        return 43;
    case Am:
        return 45;
    case F:
        return 41;
    }
    return 36;
}

const std::vector<std::vector<MelodyNote>>& melody() {
    static const std::vector<std::vector<MelodyNote>> bars = {
        {{0, 1, 76}, {1, 1, 79}, {2, 2, 84}, {4, 1, 83}, {5, 1, 84}, {6, 2, 79}},
        {{0, 1, 74}, {1, 1, 79}, {2, 2, 83}, {4, 1, 81}, {5, 1, 79}, {6, 2, 74}},
        {{0, 1, 72}, {1, 1, 76}, {2, 2, 81}, {4, 1, 79}, {5, 1, 81}, {6, 2, 76}},
        {{0, 2, 77}, {2, 1, 81}, {3, 1, 79}, {4, 1, 77}, {5, 1, 76}, {6, 2, 74}},
        {{0, 1, 76}, {1, 1, 79}, {2, 2, 84}, {4, 1, 86}, {5, 1, 84}, {6, 2, 79}},
        {{0, 2, 83}, {2, 1, 81}, {3, 1, 79}, {4, 2, 74}, {6, 2, 79}},
        {{0, 1, 81}, {1, 1, 79}, {2, 1, 77}, {3, 1, 76}, {4, 2, 77}, {6, 2, 81}},
        {{0, 3, 79}, {3, 1, 77}, {4, 1, 76}, {5, 1, 74}, {6, 2, 71}},
        {{0, 2, 81}, {2, 2, 84}, {4, 1, 83}, {5, 1, 81}, {6, 2, 76}},
        {{0, 1, 77}, {1, 1, 81}, {2, 2, 84}, {4, 2, 81}, {6, 2, 77}},
        {{0, 2, 79}, {2, 1, 76}, {3, 1, 79}, {4, 2, 84}, {6, 2, 88}},
        {{0, 3, 86}, {3, 1, 84}, {4, 2, 83}, {6, 2, 79}},
        {{0, 1, 81}, {1, 1, 84}, {2, 1, 81}, {3, 1, 77}, {4, 2, 84}, {6, 2, 81}},
        {{0, 1, 83}, {1, 1, 86}, {2, 1, 83}, {3, 1, 79}, {4, 2, 86}, {6, 2, 83}},
        {{0, 3, 84}, {3, 1, 79}, {4, 2, 76}, {6, 2, 79}},
        // Turnaround: runs down and back up to land on the opening E.
        {{0, 2, 74}, {2, 1, 79}, {3, 1, 77}, {4, 1, 76}, {5, 1, 74}, {6, 1, 71}, {7, 1, 74}},
    };
    return bars;
}

// A stereo bus: each voice is panned with equal power and sends some of itself to the reverb.
struct Mix {
    Buffer left = Buffer(kLoopSamples, 0.0f);
    Buffer right = Buffer(kLoopSamples, 0.0f);
    Buffer send = Buffer(kLoopSamples, 0.0f);

    void add(const Buffer& b, std::size_t at, double gain, double pan, double reverbSend) {
        const double angle = (pan + 1.0) * std::numbers::pi / 4.0;
        mixInto(left, b, at, gain * std::cos(angle), true);
        mixInto(right, b, at, gain * std::sin(angle), true);
        mixInto(send, b, at, gain * reverbSend, true);
    }
};

void addDrums(Mix& mix, Rng& rng) {
    const Buffer kick = [&] {
        Buffer k = thump(160, 48, 0.025, 0.16, 0.45);
        mixInto(k, noiseHit(rng, 3000, 1.0, 0.0002, 0.002, 0.01), 0, 0.4);
        return k;
    }();
    Buffer snare = noiseHit(rng, 2600, 0.5, 0.001, 0.055, 0.3);
    mixInto(snare, thump(260, 185, 0.02, 0.05, 0.2), 0, 0.6);
    const Buffer hat = noiseHit(rng, 9000, 1.2, 0.0005, 0.014, 0.08);
    const Buffer openHat = noiseHit(rng, 8500, 1.0, 0.001, 0.12, 0.4);
    Biquad hp = Biquad::highpass(4500, 0.7);
    Buffer crash = render(3.0, [&](double t) { return percEnv(t, 0.002, 0.8) * hp.process(rng.bipolar()); });
    fadeEdges(crash, 0.0, 1.0);

    for (int bar = 0; bar < kBars; ++bar) {
        for (double s : {0.0, 4.0})
            mix.add(kick, slotSample(bar, s), 0.9, 0.0, 0.0);
        if (bar % 2 == 1) mix.add(kick, slotSample(bar, 3.0), 0.55, 0.0, 0.0);
        for (double s : {2.0, 6.0})
            mix.add(snare, slotSample(bar, s), 0.45, -0.1, 0.25);
        for (int s = 0; s < 8; ++s) {
            if (bar % 4 == 3 && s == 7) continue;
            mix.add(hat, slotSample(bar, s), s % 2 ? 0.22 : 0.3, 0.35, 0.05);
        }
        if (bar % 4 == 3) mix.add(openHat, slotSample(bar, 7), 0.25, 0.35, 0.1);
        if (bar == 0 || bar == 8) mix.add(crash, slotSample(bar, 0), 0.18, -0.3, 0.2);
    }
    // A snare fill into the top of the loop.
    for (double s : {6.5, 7.0, 7.5})
        mix.add(snare, slotSample(kBars - 1, s), 0.35, -0.1, 0.25);
}

void addHarmony(Mix& mix, Rng& rng) {
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord chord = kProgression[static_cast<std::size_t>(bar)];
        const auto notes = chordNotes(chord);
        // Ukulele-like strums on the off-beats, strings a few milliseconds apart.
        for (double s : {1.0, 3.0, 5.0, 7.0})
            for (int k = 0; k < 3; ++k) {
                Buffer string =
                    plucked(rng, midiToHz(notes[static_cast<std::size_t>(k)] + 12), 0.45, 0.994, 0.5);
                fadeEdges(string, 0.0, 0.05);
                mix.add(string, slotSample(bar, s) + static_cast<std::size_t>(k) * 180, 0.16, -0.4, 0.2);
            }
        // A soft pad holding the chord under everything.
        for (int k = 0; k < 3; ++k) {
            Osc a, b(0.5);
            Biquad lp = Biquad::lowpass(1100, 0.7);
            const double f = midiToHz(notes[static_cast<std::size_t>(k)]);
            Buffer pad = render(2.05, [&](double t) {
                return gateEnv(t, 0.08, 2.05, 0.12) * lp.process(0.5 * (a.saw(f * 0.997) + b.saw(f * 1.003)));
            });
            mix.add(pad, slotSample(bar, 0), 0.07, k == 0 ? -0.5 : (k == 1 ? 0.0 : 0.5), 0.4);
        }
        // Bouncing bass: root, a pickup, the fifth, the octave.
        const int root = bassRoot(chord);
        struct Step {
            double slot, length;
            int interval;
        };
        for (auto step : {Step{0, 1.5, 0}, Step{3, 0.5, 0}, Step{4, 1, 7}, Step{6, 1, 12}, Step{7, 1, 7}}) {
            Osc saw, sub;
            Biquad lp = Biquad::lowpass(700, 1.0);
            const double f = midiToHz(root + step.interval);
            const double len = step.length * kEighth * 0.9;
            Buffer note = render(len + 0.03, [&](double t) {
                const double env = gateEnv(t, 0.004, len + 0.03, 0.04) * (0.6 + 0.4 * expDecay(t, 0.1));
                return env * (0.6 * lp.process(saw.saw(f)) + 0.6 * sub.sine(f));
            });
            mix.add(note, slotSample(bar, step.slot), 0.45, 0.0, 0.0);
        }
    }
}

void addMelody(Mix& mix) {
    const auto& bars = melody();
    for (int bar = 0; bar < kBars; ++bar)
        for (const MelodyNote& n : bars[static_cast<std::size_t>(bar)]) {
            const double len = n.length * kEighth * 0.92;
            mix.add(squareLead(midiToHz(n.midi), len, 0.3, 0.07), slotSample(bar, n.slot), 0.2, 0.15, 0.3);
            // A glockenspiel an octave up doubles the tune and gives it sparkle.
            Buffer glock =
                struck(midiToHz(n.midi + 12), 0.8, {{1.0, 1.0, 0.3}, {2.76, 0.25, 0.05}, {5.4, 0.08, 0.02}});
            mix.add(glock, slotSample(bar, n.slot), 0.12, -0.2, 0.35);
        }
}

} // namespace

Sound menuMusic() {
    Rng rng(70);
    Mix mix;
    addDrums(mix, rng);
    addHarmony(mix, rng);
    addMelody(mix);

    // Reverb on the send bus, over two laps so the seam gets the same tail as every other point.
    Reverb left(0.82, 0.35, 0), right(0.82, 0.35, 23);
    Biquad hpL = Biquad::highpass(300, 0.7), hpR = Biquad::highpass(300, 0.7);
    Sound out{Buffer(kLoopSamples), Buffer(kLoopSamples)};
    for (std::size_t i = 0; i < 2 * kLoopSamples; ++i) {
        const std::size_t j = i % kLoopSamples;
        const double s = mix.send[j];
        const double wl = left.process(hpL.process(s));
        const double wr = right.process(hpR.process(s));
        if (i >= kLoopSamples) {
            out.left[j] = static_cast<float>(mix.left[j] + 0.35 * wl);
            out.right[j] = static_cast<float>(mix.right[j] + 0.35 * wr);
        }
    }
    // The summed voices are not symmetric about zero (an offset of about -0.02); taking each
    // channel's mean over the lap away removes it, and the seam stays whole.
    for (Buffer* ch : {&out.left, &out.right}) {
        double sum = 0;
        for (float v : *ch)
            sum += v;
        const double mean = sum / static_cast<double>(ch->size());
        for (float& v : *ch)
            v = static_cast<float>(v - mean);
    }
    return out;
}

} // namespace soundgen

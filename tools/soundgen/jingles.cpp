// The sounds with a tune or a voice in them: crowd cheers and the disappointed "aww", the win
// fanfares, the egg reveal, the wrong-answer buzzer and the game-over trombone.
#include "instruments.hpp"
#include "recipes.hpp"

#include <algorithm>
#include <tuple>
#include <vector>

namespace soundgen {

namespace {

Sound finish(Buffer b, double fadeOut = 0.05) {
    fadeEdges(b, 0.0005, fadeOut);
    return mono(std::move(b));
}

struct Note {
    double at;      // seconds from the start
    double seconds; // held length
    int midi;
    double level = 1.0;
};

template <class Voice> Buffer play(double total, const std::vector<Note>& notes, Voice&& voiceFor) {
    Buffer out(samplesFor(total), 0.0f);
    for (const Note& n : notes)
        mixInto(out, voiceFor(n), samplesFor(n.at), n.level);
    return out;
}

Buffer cymbal(Rng& rng, double seconds, double tau) {
    Biquad hp = Biquad::highpass(5000, 0.7);
    Biquad shimmer = Biquad::peaking(8000, 1.0, 6.0);
    Buffer b = render(seconds, [&](double t) {
        return percEnv(t, 0.002, tau) * shimmer.process(hp.process(rng.bipolar()));
    });
    fadeEdges(b, 0.0, 0.3 * seconds);
    return b;
}

} // namespace

Sound crowdCheer(std::uint64_t seed, double seconds, bool whistles) {
    Rng rng(seed);
    Buffer out(samplesFor(seconds), 0.0f);
    // Many people shouting "yeah!" and "woo!", each on their own pitch, entering a little apart.
    for (int k = 0; k < 28; ++k) {
        const bool low = k % 3 != 0;
        VoiceLine line;
        line.startHz = low ? rng.range(120, 190) : rng.range(230, 380);
        line.endHz = line.startHz * rng.range(1.1, 1.35);
        line.seconds = rng.range(0.7, seconds - 0.6);
        const bool woo = rng.uniform() < 0.35;
        line.from = woo ? kVowelOo : kVowelEe;
        line.to = woo ? kVowelOo : kVowelA;
        line.breath = 0.25;
        line.vibratoDepth = 0.02;
        line.attack = 0.08;
        line.release = line.seconds * 0.5;
        const double at = rng.range(0.0, 0.35);
        mixInto(out, voice(rng, line), samplesFor(at), rng.range(0.25, 0.5));
    }
    // Under the voices, the roar of the room.
    Biquad roarBand = Biquad::bandpass(900, 0.5);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double env = std::min(1.0, t / 0.3) * std::clamp((seconds - t) / (0.6 * seconds), 0.0, 1.0);
        out[i] += static_cast<float>(0.35 * env * roarBand.process(rng.bipolar()));
    }
    // Applause: claps at random, densest in the middle.
    for (double t = 0.1; t < seconds - 0.2;) {
        Buffer clap = noiseHit(rng, rng.range(900, 2600), 1.4, 0.0005, 0.007, 0.05);
        const double fade = std::clamp((seconds - t) / (0.5 * seconds), 0.0, 1.0);
        mixInto(out, clap, samplesFor(t), rng.range(0.15, 0.45) * fade);
        t += rng.range(0.004, 0.04);
    }
    if (whistles)
        for (double at : {0.25, 1.2}) {
            Osc o, vib;
            Buffer w = render(0.5, [&](double t) {
                const double f =
                    1900.0 + 900.0 * std::sin(std::numbers::pi * t / 0.5) * (t < 0.25 ? 1.0 : 0.8);
                return gateEnv(t, 0.03, 0.5, 0.12) * o.sine(f * (1.0 + 0.01 * vib.sine(9.0)));
            });
            mixInto(out, w, samplesFor(at), 0.12);
        }
    return finish(withReverb(out, 0.2, 0.8, 0.3, 0.3), 0.4);
}

Sound loseAww() {
    Rng rng(40);
    // A small crowd's "aww": an open "ah" sinking to "aw" with falling pitch.
    Buffer out(samplesFor(1.8), 0.0f);
    for (int k = 0; k < 10; ++k) {
        VoiceLine line;
        const bool low = k % 2 == 0;
        line.startHz = low ? rng.range(150, 190) : rng.range(260, 330);
        line.endHz = line.startHz * rng.range(0.62, 0.72);
        line.seconds = rng.range(1.35, 1.6);
        line.from = kVowelA;
        line.to = kVowelAw;
        line.breath = 0.12;
        line.vibratoDepth = 0.015;
        line.attack = 0.12;
        line.release = 0.6;
        mixInto(out, voice(rng, line), samplesFor(rng.range(0.0, 0.08)), 1.0);
    }
    return finish(withReverb(out, 0.22, 0.78, 0.35, 0.35), 0.2);
}

Sound winFanfare(int variant) {
    Rng rng(static_cast<std::uint64_t>(50 + variant));
    std::vector<Note> lead;
    std::vector<Note> chord;
    double hitAt = 0.0;
    const double b = 0.12; // a sixteenth at 125 BPM
    switch (variant) {
    case 1: // "ta-ta-ta-taaa" up a C major triad
        lead = {{0, b * 0.9, 67}, {b, b * 0.9, 72}, {2 * b, b * 0.9, 76}, {3 * b, 1.0, 79}};
        chord = {{3 * b, 1.0, 60, 0.5}, {3 * b, 1.0, 64, 0.5}, {3 * b, 1.0, 72, 0.5}};
        hitAt = 3 * b;
        break;
    case 2: // triplet pickup into a held F major chord
        lead = {{0, 0.09, 72}, {0.11, 0.09, 72}, {0.22, 0.09, 72}, {0.36, 0.25, 77}, {0.64, 0.9, 81}};
        chord = {{0.64, 0.9, 65, 0.5}, {0.64, 0.9, 69, 0.5}, {0.64, 0.9, 72, 0.5}};
        hitAt = 0.64;
        break;
    case 3: // a fast run to the top, then D major
        lead = {{0, 0.07, 62},    {0.07, 0.07, 66}, {0.14, 0.07, 69}, {0.21, 0.07, 74},
                {0.28, 0.07, 78}, {0.35, 0.2, 81},  {0.6, 0.9, 86}};
        chord = {{0.6, 0.9, 62, 0.5}, {0.6, 0.9, 66, 0.5}, {0.6, 0.9, 69, 0.5}, {0.6, 0.9, 74, 0.5}};
        hitAt = 0.6;
        break;
    default: // chiptune level-up arpeggio
        lead = {{0, 0.05, 72},    {0.06, 0.05, 76}, {0.12, 0.05, 79}, {0.18, 0.05, 84}, {0.24, 0.05, 88},
                {0.30, 0.05, 91}, {0.36, 0.05, 96}, {0.48, 0.12, 91}, {0.62, 0.8, 96}};
        chord = {{0.62, 0.8, 84, 0.45}, {0.62, 0.8, 88, 0.45}, {0.62, 0.8, 79, 0.45}};
        hitAt = 0.62;
        break;
    }
    const double total = hitAt + 1.5;
    Buffer out;
    if (variant == 4) {
        auto square = [](const Note& n) { return squareLead(midiToHz(n.midi), n.seconds, 0.25, 0.08); };
        out = play(total, lead, square);
        mixInto(out,
                play(total, chord,
                     [](const Note& n) { return squareLead(midiToHz(n.midi), n.seconds, 0.5, 0.3); }),
                0, 0.6);
        mixInto(out, struck(midiToHz(108), 0.8, {{1.0, 1.0, 0.3}, {2.0, 0.3, 0.1}}), samplesFor(hitAt), 0.25);
    } else {
        auto horn = [](const Note& n) {
            return brass(midiToHz(n.midi), n.seconds, 0.8, n.seconds > 0.5 ? 0.01 : 0.0);
        };
        out = play(total, lead, horn);
        mixInto(out, play(total, chord, horn), 0, 0.7);
        // Timpani and a cymbal on the held chord.
        mixInto(out, thump(110, 65, 0.05, 0.25, 0.8), samplesFor(hitAt), 0.9);
        mixInto(out, cymbal(rng, 1.2, 0.45), samplesFor(hitAt), 0.2);
    }
    return finish(withReverb(out, 0.28, 0.82, 0.35, 0.6), 0.3);
}

Sound winnerEgg() {
    Rng rng(60);
    Buffer out(samplesFor(1.6), 0.0f);
    // The shell cracks in a few snaps...
    for (double at : {0.0, 0.035, 0.06, 0.11, 0.13}) {
        Buffer snap = noiseHit(rng, rng.range(2500, 5000), 1.5, 0.0002, 0.004, 0.03);
        mixInto(snap, struck(rng.range(900, 1500), 0.03, {{1.0, 0.5, 0.006}}), 0);
        mixInto(out, snap, samplesFor(at), rng.range(0.5, 1.0));
    }
    // ...then a harp sweeps up the pentatonic scale and a bright chord rings out: ta-da!
    const int run[] = {72, 74, 76, 79, 81, 84, 86, 88, 91, 93, 96};
    for (int k = 0; k < 11; ++k) {
        Buffer n = plucked(rng, midiToHz(run[k]), 0.7, 0.996, 0.6);
        mixInto(out, n, samplesFor(0.2 + 0.035 * k), 0.35);
    }
    for (int m : {84, 88, 91, 96})
        mixInto(out, struck(midiToHz(m), 1.1, {{1.0, 1.0, 0.45}, {2.0, 0.3, 0.2}, {3.0, 0.12, 0.08}}),
                samplesFor(0.62), 0.3);
    return finish(withReverb(out, 0.3, 0.82, 0.3, 0.6), 0.3);
}

Sound failBuzzer() {
    // "Bu-bum": two low buzzes, the second lower and longer, drooping at the end.
    Buffer out(samplesFor(0.65), 0.0f);
    for (auto [at, len, freq] : {std::tuple{0.0, 0.16, 233.0}, std::tuple{0.2, 0.32, 175.0}}) {
        Osc o;
        Biquad lp = Biquad::lowpass(1400, 0.8);
        Buffer buzz = render(len, [&, len, freq](double t) {
            const double droop = 1.0 - 0.04 * std::max(0.0, t - len * 0.5) / len;
            return gateEnv(t, 0.006, len, 0.04) * lp.process(o.square(freq * droop, 0.5));
        });
        mixInto(out, buzz, samplesFor(at));
    }
    return finish(out, 0.02);
}

Sound gameOver() {
    // The sad trombone: three falling "wah"s and a long wobbling last one.
    const std::vector<Note> notes = {{0, 0.32, 62}, {0.4, 0.32, 61}, {0.8, 0.32, 60}, {1.2, 1.1, 59}};
    Buffer out = play(2.6, notes, [](const Note& n) {
        Buffer b = brass(midiToHz(n.midi - 12), n.seconds, 0.55, n.seconds > 0.5 ? 0.025 : 0.004);
        // A plunger mute opening on every note: "wah".
        Biquad wah = Biquad::lowpass(500, 2.0);
        for (std::size_t i = 0; i < b.size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            if ((i & 15) == 0)
                wah.setLowpass(350.0 + 1800.0 * std::min(1.0, t / 0.12) * expDecay(t, 0.5), 2.0);
            b[i] = static_cast<float>(wah.process(b[i]));
        }
        return b;
    });
    return finish(withReverb(out, 0.2, 0.8, 0.4, 0.3), 0.2);
}

} // namespace soundgen

// Reusable voices shared by the effects and the music: struck bells, plucked strings, brass, drums
// and a formant-filtered singing voice. Each returns a dry mono buffer that starts at the note's
// onset and contains its whole decay.
#pragma once

#include "dsp.hpp"

#include <initializer_list>

namespace soundgen {

struct Partial {
    double ratio; // frequency relative to the fundamental
    double amp;   // linear amplitude
    double decay; // exponential time constant in seconds
};

// Sum of exponentially decaying sines: bells, chimes, glass, metal.
Buffer struck(double freq, double seconds, std::initializer_list<Partial> partials, double attack = 0.001);

// Karplus-Strong string: a noise burst circulating in a delay line with a lowpass in the loop.
// `damping` in (0, 1]: how much of each round trip's high end survives.
Buffer plucked(Rng& rng, double freq, double seconds, double damping, double brightness = 0.5);

// Two detuned saws through a lowpass whose cutoff follows the note envelope: a soft synth brass.
Buffer brass(double freq, double seconds, double brightness, double vibratoDepth = 0.0);

// Bright square lead with delayed vibrato, for the music's melody and chiptune fanfares.
Buffer squareLead(double freq, double seconds, double duty = 0.3, double release = 0.06);

// Sine whose pitch falls exponentially from `fromHz` to `toHz`: kicks, thuds and thumps.
Buffer thump(double fromHz, double toHz, double sweepTau, double ampTau, double seconds);

// Noise burst through a bandpass with a percussive envelope: clicks, ticks, claps, hats.
Buffer noiseHit(Rng& rng, double freq, double q, double attack, double tau, double seconds);

// Vowel formants (centre frequency, bandwidth in Hz, relative gain); a vowel glides to the next.
struct Vowel {
    double f[3];
    double bw[3];
    double gain[3];
};
inline constexpr Vowel kVowelA{{730, 1090, 2440}, {90, 110, 160}, {1.0, 0.5, 0.25}};
inline constexpr Vowel kVowelAw{{570, 840, 2410}, {80, 100, 160}, {1.0, 0.45, 0.15}};
inline constexpr Vowel kVowelOo{{440, 1020, 2240}, {70, 100, 150}, {1.0, 0.3, 0.1}};
inline constexpr Vowel kVowelAy{{660, 1720, 2410}, {90, 120, 160}, {1.0, 0.55, 0.3}};
inline constexpr Vowel kVowelEe{{310, 2200, 2960}, {60, 120, 170}, {1.0, 0.4, 0.3}};

struct VoiceLine {
    double startHz, endHz; // pitch glide over the note
    double seconds;
    Vowel from, to;       // vowel glide over the note
    double breath = 0.08; // share of aspiration noise
    double vibratoHz = 5.5, vibratoDepth = 0.012;
    double attack = 0.05, release = 0.25;
};
// A glottal pulse train (band-limited saw, tilted) through three parallel formant resonators.
Buffer voice(Rng& rng, const VoiceLine& line);

// Mixes a reverb tail into `dry`; the result is longer by `tailSeconds`.
Buffer withReverb(const Buffer& dry, double wet, double room, double damping, double tailSeconds);

} // namespace soundgen

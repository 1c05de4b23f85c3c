#pragma once

#include "hall/LineLengths.h"
#include "hall/Shelves.h"

namespace hall {

// How the reverberation time by frequency becomes the network's filters, by
// Jot's rule: a line of d samples attenuates by 60 d / (T60(f) × rate) dB
// per pass, so every path through the network, whatever lines it takes,
// loses the same in the same time and the whole response decays at T60(f).

// The decay curve as attenuation in dB per sample in the three regions
// (below the low crossover, between the crossovers, above the high one):
// -60 / (T60 × rate). Zero holds forever.
struct DecayRates {
    double low, mid, high;
};
double lossPerSample(double rt60Seconds, int sampleRate);
DecayRates decayRates(double decayTime, double lowRatio, double highRatio, int sampleRate);

// tan(π f / rate), with f kept below the Nyquist limit.
double prewarped(double hz, int sampleRate);

// A line's absorbing filters: the mid band's gain for its length, and the
// shelves for the other two regions' difference from it.
ShelfDesign lineAbsorption(const DecayRates& rates, const Crossovers& crossovers, double delay);

// (1 - G) / G for the lines' mean power gain G per pass at a loss of `rate`
// dB per sample: the share of what the lines hold that a pass loses and the
// input must bring back. The steady tail's power goes as its inverse, so an
// input gain that follows it at every step keeps the level of the sound in
// the lines while the decay moves.
double refillRatio(double rate, const double (&lengths)[kLines]);

// The gains, in dB relative to the mid band, that the tone correction gives
// the low and the high region, so that the tail's first 100 ms have the
// same energy in every region. The energy that reaches the output at time
// t has passed through t of delay, so it has lost 10^(rate t / 10) in
// power; the tail's sound builds up from the mean line length on and the
// window runs from the shortest line to 100 ms later. The shelves hold it
// within their limit: a region whose RT60 is a fraction of a line length
// loses nearly all of its sound in the first pass, and no correction can
// give that back.
struct ToneCorrection {
    double lowDb, highDb;
};
ToneCorrection toneCorrection(const DecayRates& rates, double meanLength, double shortestLength, int sampleRate);
inline constexpr double kToneWindowSeconds = 0.1;
ShelfDesign toneShelves(const ToneCorrection& correction, const Crossovers& crossovers);

// The steady power of one output side for independent noises of unit power
// at the two inputs with equal power in every octave (pink) from 20 Hz to
// 20 kHz, per unit of power that each line takes in: every line is fed one
// input, and every output taps every line with weight tapWeight. For a
// lossless mixing matrix and lines of mutually uncorrelated content, lines
// whose power gains per pass average G at a frequency give there
// N × tapWeight² × G / (1 - G) per unit injected, times the tone
// correction's power gain; the mean over six points an octave is the pink
// noise's share. The gains are the filters' own: a model of three flat
// regions read 3 dB high where the regions differ by tens of dB per pass
// and the shelves' slopes carry much of the power.
double tailPowerForPink(const ShelfDesign (&lines)[kLines], const ShelfDesign& tone, double tapWeight,
                        int sampleRate);

}  // namespace hall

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
// the low and the high region, so that the tail's first kToneWindowSeconds
// after its first sound (the shortest line's first pass) hold the same
// energy in every region. Every path through the network loses in
// proportion to its length, so the regions differ only in what a pass
// keeps: through line i, g_i of the region's power (the line's mid-band
// loss and its shelf there, limited as the shelves limit it). The mixing
// sends every line's output to every line with a sixteenth of its power, so
// each pass keeps G, the mean of the g_i, of the one before, and the window
// holds the K passes whose mean arrival, K mean lengths after the sound
// enters, falls in it: the region's energy there goes as G + G² + ... + G^K.
// The mean of the g_i leans to the shortest lines, which lose least, and a
// region that loses most of its sound in one pass keeps that pass whole in
// the window: a decay spread evenly in time from the mean length on would
// correct such a region by up to 4 dB too much. The shelves hold the
// correction within their limit: a region whose RT60 is a fraction of a
// line length loses nearly all of its sound in the first pass, and no
// correction can give that back.
struct ToneCorrection {
    double lowDb, highDb;
};
ToneCorrection toneCorrection(const DecayRates& rates, const double (&lengths)[kLines], int sampleRate);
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

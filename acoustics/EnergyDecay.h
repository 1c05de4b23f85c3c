#pragma once

#include <optional>
#include <vector>

// Reverberation time from an impulse response, the way room acoustics measures
// it: the energy decay curve by Schroeder's backward integration, a straight
// line fitted to one stretch of it, extrapolated to 60 dB of decay.

// Energy per frame: the squares of all channels summed, so a stereo response
// is judged as one sound field.
std::vector<double> frameEnergy(const std::vector<float>& interleaved, int channels);

// The energy still to come after each frame, in dB relative to the total:
// 0 dB at frame 0, falling monotonically. A frame after the last non-zero one
// is -infinity.
std::vector<double> schroederCurveDb(const std::vector<double>& energy);

struct DecayFit {
    double rt60Seconds;
    double slopeDbPerSecond;
    double interceptDb;  // at time 0
};

// Least-squares line through the curve where it lies between upperDb and
// lowerDb (for example -5 and -25: the T20 method). A response cut off while
// it still rings loses the energy it would have had after the end, and its
// curve bends down early; no estimate is given when that lost energy,
// extrapolated along the fitted decay, comes within 10 dB of lowerDb. Nor
// when the curve does not fall at all.
std::optional<DecayFit> fitDecay(const std::vector<double>& curveDb, double sampleRate, double upperDb,
                                 double lowerDb);

// The same line without the check for a response cut short, for a curve
// whose end has been judged otherwise (NoiseTruncation.h). No estimate when
// fewer than two frames lie in the stretch or the curve does not fall.
std::optional<DecayFit> fitDecayLine(const std::vector<double>& curveDb, double sampleRate, double upperDb,
                                     double lowerDb);

// The largest absolute sample value in dB full scale; -infinity for silence.
double peakDbfs(const std::vector<float>& samples);

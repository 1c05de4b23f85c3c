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
// lowerDb (for example -5 and -25: the T20 method). No estimate when the
// curve never gets below lowerDb, because the response was cut short, or when
// the decay is not falling.
std::optional<DecayFit> fitDecay(const std::vector<double>& curveDb, double sampleRate, double upperDb,
                                 double lowerDb);

// The largest absolute sample value in dB full scale; -infinity for silence.
double peakDbfs(const std::vector<float>& samples);

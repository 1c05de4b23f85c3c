#pragma once

#include <cstddef>
#include <vector>

// Normalized echo density (Abel and Huang): how far an impulse response is
// from separate echoes and how close to noise. In each window, the fraction
// of samples whose distance from the window's mean exceeds its standard
// deviation, divided by the fraction Gaussian noise gives (erfc(1/√2),
// about 0.3173): about 1 for a dense, noise-like tail, near 0 for sparse
// echoes with silence between them.

// One value per window of windowFrames consecutive samples of one channel,
// the windows back to back from the first sample; a window with no variation
// gives 0. Silence or a short signal gives no windows.
std::vector<double> echoDensityProfile(const std::vector<float>& samples, size_t windowFrames);

struct EchoDensity {
    double mean;
    double minimum;
};

// The profile of each channel from `startSeconds` to `endSeconds` after the
// response's first non-zero frame, in 20 ms windows, its mean and its
// smallest window over all channels. Both 0 when no window fits.
EchoDensity measureEchoDensity(const std::vector<float>& interleaved, int channels, double sampleRate,
                               double startSeconds = 0.05, double endSeconds = 0.5);

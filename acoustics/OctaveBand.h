#pragma once

#include <array>
#include <vector>

// Octave bands for measuring how a tail decays by frequency. Each band is a
// tenth-order Butterworth band-pass (five second-order sections, from the
// fifth-order low-pass prototype): 0 dB at its centre, -3.01 dB at its edges,
// which are the centre divided and multiplied by √2 exactly (the bilinear
// transform with both edges prewarped), -32.7 dB one octave out (the
// sixth-order filters of common octave meters give -19.6 there, and let a
// slower neighbour's tail lengthen a band's reading more). Its own
// impulse response stays above 60 dB under its peak for 0.12 s at 125 Hz,
// 15 ms at 1 kHz. Computed in double, forward in time.

constexpr std::array<double, 7> kOctaveCentresHz{125, 250, 500, 1000, 2000, 4000, 8000};

// Whether the band's upper edge lies below half the sample rate.
bool octaveBandFits(double centreHz, double sampleRate);

// The samples through the band centred on centreHz. Throws
// std::invalid_argument for a band that does not fit.
std::vector<double> octaveBandFiltered(const std::vector<double>& samples, double centreHz, double sampleRate);

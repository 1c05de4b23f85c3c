#pragma once

#include <complex>
#include <vector>

// The discrete Fourier transform of any length N,
// X[k] = Σ x[n]·e^(-2πi·kn/N), in double, by the radix-2 fast transform for
// a power of two; any other length, such as the sample rates (44100, 48000,
// 96000 samples for 1 Hz bins), by Bluestein's chirp, which turns it into a
// circular convolution of a power-of-two length. O(N log N) either way.
std::vector<std::complex<double>> fourierTransform(const std::vector<std::complex<double>>& x);

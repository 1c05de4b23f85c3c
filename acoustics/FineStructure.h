#pragma once

#include <cstddef>
#include <optional>
#include <vector>

// The fine structure of a stretch of a tail's spectrum: how far its power at
// each whole hertz lies from its running third-octave mean. A tail that
// rings at a set of frequencies has a large, lasting fine structure; one as
// smooth as noise has the scatter of noise (a power spectrum bin of Gaussian
// noise is exponentially distributed, so its dB value has a standard
// deviation of (10 / ln 10)·π/√6 = 5.57 dB), which changes from one stretch
// to the next.
//
// For the samples [from, to) of one channel:
//  - the Hann window w[n] = ½ − ½·cos(2πn / (N − 1)), N = to − from;
//  - the power spectrum P(f) = |Σ w[n]·x[n]·e^(-2πi·f·n / rate)|² at every
//    whole hertz f (a transform as long as the rate, zero-padded; a stretch
//    longer than a second takes a whole number of seconds and every k-th
//    bin);
//  - L(f) = 10·log10 P(f), and its running third-octave mean M(f): the mean
//    of the dB values L(g) (not of the powers) over the whole hertz g with
//    f·2^(-1/6) ≤ g ≤ f·2^(1/6);
//  - the residual R(f) = L(f) − M(f) for f from 200 Hz to 10 kHz.

constexpr int kFineStructureLowHz = 200;
constexpr int kFineStructureHighHz = 10000;

// R(f) for f = 200, 201, ..., 10000 Hz. None unless the rate is a whole
// number of hertz with 10 kHz's third octave below half of it, the stretch
// lies within the samples and every power in the third octaves is above 0.
std::optional<std::vector<double>> fineStructureDb(const std::vector<double>& samples, double sampleRate,
                                                   size_t from, size_t to);

#pragma once

#include <cstddef>
#include <optional>
#include <vector>

// Where a response's decay sinks into a steady noise floor, found as
// Lundeby's method begins (without its iterations, which moved the figures
// of a decay over a floor by nothing measurable), so that the energy decay
// curve integrates the decay and not the noise:
//  1. The floor: the mean energy per frame of the last tenth of the response.
//  2. The envelope: the mean energy per frame in back-to-back 10 ms windows,
//     in dB, and a least-squares line through it from the first window 5 dB
//     under the loudest to the first after it within 10 dB of the floor.
//  3. The crossing point, where the line meets the floor: the curve
//     integrates up to it. The decay's energy after it is left out: where
//     the dynamic range allows a fit (BandDecay.h), the crossing lies at
//     least 10 dB under the bottom of the fitted range, and adding that
//     energy back moved the figures by under 0.1 %.
// A response that ends in exact zeros has no floor: it is integrated to its
// last non-zero frame.
struct NoiseTruncation {
    size_t endFrame;        // the frames before it are integrated
    double dynamicRangeDb;  // the fitted line at frame 0 over the floor; +infinity without a floor
};

// No truncation when fewer than four windows fit, when fewer than two lie on
// the line's stretch (the loudest within 15 dB of the floor), or when the
// line does not fall.
std::optional<NoiseTruncation> truncateAtNoiseFloor(const std::vector<double>& energy, double sampleRate);

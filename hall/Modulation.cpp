/*
 * Turns a frame number into one sine per line: prepare fixes each line's phase step for the sample
 * rate, and at multiplies it by the frame, so prepare must run first or the phases stand still.
 */
#include "hall/Modulation.h"

#include <cmath>

#include "hall/Trigonometry.h"

namespace hall {
namespace {

constexpr double kRatesHz[kLines] = {0.613, 1.127, 0.871, 1.493, 0.692, 1.311, 0.957, 1.709,
                                     0.773, 1.229, 1.051, 1.597, 0.647, 1.411, 0.911, 1.163};
// Starting phases in turns times 2^32, spread so that the lines start apart.
constexpr uint32_t kPhases[kLines] = {0x00000000u, 0x9e3779b9u, 0x3c6ef372u, 0xdaa66d2bu, 0x78dde6e4u, 0x1715609du,
                                      0xb54cda56u, 0x5384540fu, 0xf1bbcdc8u, 0x8ff34781u, 0x2e2ac13au, 0xcc623af3u,
                                      0x6a99b4acu, 0x08d12e65u, 0xa708a81eu, 0x454021d7u};
constexpr double kTurnsPerPhase = 1.0 / 4294967296.0;

}  // namespace

void LineModulation::prepare(int sampleRate) {
    for (int i = 0; i < kLines; ++i) {
        const double perFrame = kRatesHz[i] / sampleRate;
        // Only the fraction of a turn counts, which keeps the product below 2^32: 0.613 Hz at
        // 48000 gives 54850.
        increments[i] = static_cast<uint32_t>(std::floor((perFrame - std::floor(perFrame)) * 4294967296.0));
    }
}

void LineModulation::at(const HallKernels* kernels, uint64_t frame, double (&values)[kLines]) const {
    double turns[kLines];
    for (int line = 0; line < kLines; ++line) {
        // Unsigned wraparound drops whole turns, so cutting the frame to 32 bits leaves the phase
        // unchanged.
        const uint32_t phase = kPhases[line] + static_cast<uint32_t>(frame) * increments[line];
        turns[line] = phase * kTurnsPerPhase;
    }
    (kernels ? kernels->sines : sinesOfTurns)(turns, values, kLines);
}

}  // namespace hall

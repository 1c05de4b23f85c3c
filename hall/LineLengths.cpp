#include "hall/LineLengths.h"

#include <algorithm>
#include <cmath>

#include "hall/Decibels.h"

namespace hall {
namespace {

constexpr double kSpeedOfSound = 343.0;

// Each line's length as a power of two times the mean free path: an even
// spread over -0.5 to 0.5 octave, each moved a little off its slot so that
// no two ratios repeat.
constexpr double kOctaveOffsets[kLines] = {-0.4712, -0.4127, -0.3511, -0.2874, -0.2238, -0.1649, -0.0989, -0.0371,
                                           0.0297,  0.0902,  0.1588,  0.2176,  0.2814,  0.3422,  0.4081,  0.4688};

bool isPrime(uint32_t n) {
    if (n < 2) return false;
    if (n % 2 == 0) return n == 2;
    for (uint32_t d = 3; d <= n / d; d += 2) {
        if (n % d == 0) return false;
    }
    return true;
}

}  // namespace

double meanFreePath(double sizeMetres, int sampleRate) { return 2.0 / 3.0 * sizeMetres / kSpeedOfSound * sampleRate; }

void lineLengths(double sizeMetres, int sampleRate, uint32_t longest, uint32_t (&lengths)[kLines]) {
    const double path = meanFreePath(sizeMetres, sampleRate);
    // Up from the shortest, each the first prime at or above its target and
    // above the line before; then, if that ran past `longest`, down from it.
    uint32_t floorLength = kShortestLine;
    for (int i = 0; i < kLines; ++i) {
        const double target = std::floor(path * powerOfTen(kOctaveOffsets[i] * 0.30102999566398119521) + 0.5);
        uint32_t n = std::max(floorLength, static_cast<uint32_t>(std::min(target, static_cast<double>(longest))));
        while (!isPrime(n)) ++n;
        lengths[i] = n;
        floorLength = n + 1;
    }
    uint32_t ceiling = longest;
    for (int i = kLines - 1; i >= 0 && lengths[i] > ceiling; --i) {
        uint32_t n = ceiling;
        while (!isPrime(n)) --n;
        lengths[i] = n;
        ceiling = n - 1;
    }
}

}  // namespace hall

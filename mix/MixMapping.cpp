/*
 * Converts control units into engine values. A Size in milliseconds becomes a clamped comb delay,
 * from which both the Roomsize and the feedback are derived, so the two must be given the same
 * delay.
 */
#include "mix/MixMapping.h"

#include <algorithm>
#include <cmath>

#include "engine/Duskhaven.h"
#include "mix/Exponential.h"

namespace {

constexpr double kLn10 = 2.30258509299404568402;
constexpr double kDecayStretch = 1.25;
constexpr float kSilenceDb = -60;

// Where the engine's settled delay scale, twice the clamped Roomsize, puts
// the longest comb.
constexpr uint32_t settledDelay(float roomSize) { return combDelay(kLongestCombBase, roomSize + roomSize); }

}  // namespace

uint32_t samplesForMilliseconds(float ms, int sampleRate) {
    const double samples = std::floor(static_cast<double>(ms) * sampleRate / 1000.0 + 0.5);
    // Negative and NaN products give 0, and the cap keeps the cast in range.
    return samples > 0 ? static_cast<uint32_t>(std::min(samples, 4294967295.0)) : 0;
}

uint32_t longestCombDelay(float ms, int sampleRate) {
    constexpr uint32_t shortest = settledDelay(Duskhaven::kRoomClampLow);
    constexpr uint32_t longest = settledDelay(Duskhaven::kRoomClampHigh);
    return std::clamp(samplesForMilliseconds(ms, sampleRate), shortest, longest);
}

float roomSizeForLongestComb(uint32_t delay) {
    return static_cast<float>((delay - 0.5) / (2.0 * kLongestCombBase));
}

float feedbackForDecayTime(float seconds, uint32_t delay, int sampleRate) {
    // Each pass through the comb must lose its share of 60 dB: 2 s, 4800 samples and 48 kHz give
    // exponent -0.276, feedback about 0.76.
    const double exponent = -3.0 * kLn10 * delay / (kDecayStretch * seconds * sampleRate);
    return static_cast<float>(exponential(exponent));
}

float gainForDecibels(float db) {
    if (db <= kSilenceDb) return 0;
    return static_cast<float>(exponential(db * kLn10 / 20.0));
}

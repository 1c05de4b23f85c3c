/*
 * Measures the level of a chosen stretch of a signal, as its mean power, against a reference, or
 * at its loudest short window. Times count from the signal's first frame, not from its first
 * sound. The stretch is cut out and reduced to energy per frame before anything is measured, and a
 * stretch that does not fit or holds no energy yields no figure.
 */
#include "acoustics/SteadyLevel.h"

#include <algorithm>
#include <cmath>

#include "acoustics/EnergyDecay.h"
#include "acoustics/SlidingEnergy.h"

namespace {

// The energy per frame of frames [start, end), or none where that is not
// wholly inside the signal.
std::optional<std::vector<double>> energyBetween(const std::vector<float>& interleaved, int channels,
                                                 double sampleRate, double startSeconds, double endSeconds) {
    const double frames = static_cast<double>(interleaved.size() / static_cast<size_t>(channels));
    const double from = std::round(startSeconds * sampleRate), to = std::round(endSeconds * sampleRate);
    // Checked while still in double, so negative, NaN or overlong times never reach the iterator
    // arithmetic below.
    if (!(from >= 0 && to > from && to <= frames)) return std::nullopt;
    // A frame index times the channel count is the offset of that frame's first sample.
    const auto begin = interleaved.begin() + static_cast<std::ptrdiff_t>(from) * channels;
    const auto end = interleaved.begin() + static_cast<std::ptrdiff_t>(to) * channels;
    return frameEnergy(std::vector<float>(begin, end), channels);
}

std::optional<double> decibels(double meanSquare) {
    // Silence gives none rather than minus infinity, so a difference of two levels is always
    // finite for finite input.
    if (!(meanSquare > 0)) return std::nullopt;
    return 10 * std::log10(meanSquare);
}

}  // namespace

std::optional<double> powerDb(const std::vector<float>& interleaved, int channels, double sampleRate,
                              double startSeconds, double endSeconds) {
    const auto energy = energyBetween(interleaved, channels, sampleRate, startSeconds, endSeconds);
    if (!energy) return std::nullopt;
    double sum = 0;
    for (double e : *energy) sum += e;
    // Divided by channels as well as frames, which makes it the mean square per sample: a constant
    // 0.5 on both channels of a stereo signal gives 0.25, or -6.02 dB, the same as in mono.
    return decibels(sum / static_cast<double>(energy->size() * static_cast<size_t>(channels)));
}

std::optional<double> relativePowerDb(const std::vector<float>& signal, const std::vector<float>& reference,
                                      int channels, double sampleRate, double startSeconds, double endSeconds) {
    // Both signals are read over the same times and must share a rate and channel count. Twice the
    // reference's amplitude reads +6.02 dB.
    const auto level = powerDb(signal, channels, sampleRate, startSeconds, endSeconds);
    const auto referenceLevel = powerDb(reference, channels, sampleRate, startSeconds, endSeconds);
    if (!level || !referenceLevel) return std::nullopt;
    return *level - *referenceLevel;
}

std::optional<double> loudestShortPowerDb(const std::vector<float>& interleaved, int channels, double sampleRate,
                                          double startSeconds, double endSeconds, double windowSeconds) {
    const auto energy = energyBetween(interleaved, channels, sampleRate, startSeconds, endSeconds);
    if (!energy) return std::nullopt;
    const size_t window = static_cast<size_t>(std::lround(windowSeconds * sampleRate));
    const std::vector<double> sums = slidingEnergy(*energy, window);
    // Empty when the window rounds to zero frames, which also keeps the division below from
    // dividing by zero, or when it is longer than the stretch.
    if (sums.empty()) return std::nullopt;
    // The largest sum is scaled only once, since all windows have the same length; the scale
    // matches powerDb, so the two figures can be compared directly.
    return decibels(*std::max_element(sums.begin(), sums.end()) / static_cast<double>(window * static_cast<size_t>(channels)));
}

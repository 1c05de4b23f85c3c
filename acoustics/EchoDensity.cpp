/*
 * Counts, window by window, the samples more than one standard deviation from the window's mean,
 * and scales their share so that Gaussian noise reads about 1. measureEchoDensity cuts the
 * requested span out of each channel, runs echoDensityProfile on it and pools the windows of all
 * channels with equal weight. Frames left over after the last full window are not counted.
 */
#include "acoustics/EchoDensity.h"

#include <algorithm>
#include <cmath>

#include "acoustics/Response.h"

namespace {

constexpr double kWindowSeconds = 0.02;

}  // namespace

std::vector<double> echoDensityProfile(const std::vector<float>& samples, size_t windowFrames) {
    const double gaussianShare = std::erfc(1.0 / std::sqrt(2.0));
    std::vector<double> profile;
    // A zero step would keep the loop below from ever ending.
    if (windowFrames == 0) return profile;
    for (size_t start = 0; start + windowFrames <= samples.size(); start += windowFrames) {
        const auto first = samples.begin() + static_cast<std::ptrdiff_t>(start);
        const auto last = first + static_cast<std::ptrdiff_t>(windowFrames);
        double mean = 0;
        for (auto it = first; it != last; ++it) mean += *it;
        mean /= static_cast<double>(windowFrames);
        double variance = 0;
        for (auto it = first; it != last; ++it) variance += (*it - mean) * (*it - mean);
        const double deviation = std::sqrt(variance / static_cast<double>(windowFrames));
        size_t beyond = 0;
        // One sample of 1 among 959 zeros is alone beyond the deviation of about 0.032, which
        // gives (1/960) / 0.3173, about 0.003.
        for (auto it = first; it != last; ++it) beyond += std::fabs(*it - mean) > deviation ? 1 : 0;
        const double share = static_cast<double>(beyond) / static_cast<double>(windowFrames);
        profile.push_back(deviation > 0 ? share / gaussianShare : 0.0);
    }
    return profile;
}

EchoDensity measureEchoDensity(const std::vector<float>& interleaved, int channels, double sampleRate,
                               double startSeconds, double endSeconds) {
    const size_t frames = interleaved.size() / static_cast<size_t>(channels);
    const size_t onset = firstSoundFrame(interleaved, channels);
    const size_t from = onset + static_cast<size_t>(std::lround(startSeconds * sampleRate));
    // Clamped, so a short response is measured over what it has. At 48 kHz, 0.05 to 0.5 s is 21600
    // frames: 22 windows of 960.
    const size_t to = std::min(frames, onset + static_cast<size_t>(std::lround(endSeconds * sampleRate)));
    const size_t window = static_cast<size_t>(std::lround(kWindowSeconds * sampleRate));

    double sum = 0, minimum = 0;
    size_t windows = 0;
    for (int c = 0; c < channels && from < to; ++c) {
        std::vector<float> channel;
        for (size_t frame = from; frame < to; ++frame) channel.push_back(interleaved[frame * channels + c]);
        for (double value : echoDensityProfile(channel, window)) {
            // The first window sets the minimum; the initial 0 would otherwise win.
            minimum = windows == 0 ? value : std::min(minimum, value);
            sum += value;
            ++windows;
        }
    }
    return {windows > 0 ? sum / static_cast<double>(windows) : 0.0, minimum};
}

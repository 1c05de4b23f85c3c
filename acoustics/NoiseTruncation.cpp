/*
 * Turns energy per frame into the frame where integration should end. The floor comes first, since
 * both the early exit for a tail of zeros and the lower end of the fit depend on it; window levels
 * and the line through them follow. Working in dB makes an exponential decay a straight line.
 */
#include "acoustics/NoiseTruncation.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kWindowSeconds = 0.01;
constexpr double kBelowLoudestDb = 5;
constexpr double kAboveFloorDb = 10;

double decibels(double power) {
    return power > 0 ? 10 * std::log10(power) : -std::numeric_limits<double>::infinity();
}

}  // namespace

std::optional<NoiseTruncation> truncateAtNoiseFloor(const std::vector<double>& energy, double sampleRate) {
    const size_t frames = energy.size();
    const size_t window = std::max<size_t>(1, static_cast<size_t>(std::lround(kWindowSeconds * sampleRate)));
    const size_t windows = frames / window;
    if (windows < 4) return std::nullopt;

    // Counted in frames, not windows, so the remainder after the last whole window still adds to
    // the floor.
    const size_t lastTenth = frames - frames / 10;
    double floor = 0;
    for (size_t i = lastTenth; i < frames; ++i) floor += energy[i];
    floor /= static_cast<double>(frames - lastTenth);
    if (floor == 0) {
        size_t end = frames;
        while (end > 0 && energy[end - 1] == 0) --end;
        if (end == 0) return std::nullopt;
        return NoiseTruncation{end, std::numeric_limits<double>::infinity()};
    }
    const double floorDb = decibels(floor);

    std::vector<double> levelDb(windows);
    for (size_t w = 0; w < windows; ++w) {
        double sum = 0;
        for (size_t i = w * window; i < (w + 1) * window; ++i) sum += energy[i];
        levelDb[w] = decibels(sum / static_cast<double>(window));
    }
    const auto loudest = std::max_element(levelDb.begin(), levelDb.end());
    // Searching from the loudest window keeps a slow build-up out of the fit.
    const auto first = std::find_if(loudest, levelDb.end(), [&](double l) { return l <= *loudest - kBelowLoudestDb; });
    // The floor is finite here, so a silent window at minus infinity ends the stretch and never
    // enters the sums.
    const auto last = std::find_if(first, levelDb.end(), [&](double l) { return l < floorDb + kAboveFloorDb; });
    // A single point would make the slope's denominator zero.
    if (last - first < 2) return std::nullopt;

    double sumT = 0, sumY = 0, sumTT = 0, sumTY = 0;
    const double n = static_cast<double>(last - first);
    for (auto it = first; it != last; ++it) {
        const double w = static_cast<double>(it - levelDb.begin());
        const double t = (w + 0.5) * static_cast<double>(window) / sampleRate;  // the window's centre
        sumT += t;
        sumY += *it;
        sumTT += t * t;
        sumTY += t * *it;
    }
    const double slope = (n * sumTY - sumT * sumY) / (n * sumTT - sumT * sumT);
    if (!(slope < 0)) return std::nullopt;
    const double intercept = (sumY - slope * sumT) / n;
    // With an intercept of -10 dB, a slope of -30 dB/s and a floor of -70 dB, the line crosses at
    // 2 s, frame 96000 at 48 kHz, and the range is 60 dB. The clamp keeps the end inside the
    // response.
    const double crossing = std::clamp((floorDb - intercept) / slope, 0.0, static_cast<double>(frames) / sampleRate);
    return NoiseTruncation{static_cast<size_t>(std::lround(crossing * sampleRate)), intercept - floorDb};
}

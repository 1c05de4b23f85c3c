/*
 * Turns one stretch of a response into octave band levels about their mean. Each channel's stretch
 * is cut out, followed by zeros for the filters to ring into, and filtered band by band; the
 * energy is divided by what a click gives in the same filter. The mean comes off last, once every
 * band that fits is in.
 */
#include "acoustics/BandLevels.h"

#include <cmath>

#include "acoustics/OctaveBand.h"
#include "acoustics/Response.h"

namespace {

// The bands' own responses run on for this long after the stretch: the
// slowest, 125 Hz, is some 250 dB under its peak by then.
constexpr double kRingSeconds = 0.5;

double energyOf(const std::vector<double>& samples) {
    double sum = 0;
    for (double x : samples) sum += x * x;
    return sum;
}

}  // namespace

std::optional<std::vector<BandLevel>> octaveBandLevelsDb(const std::vector<float>& interleaved, int channels,
                                                         double sampleRate, double startSeconds,
                                                         double endSeconds) {
    const auto window = windowAfterFirstSound(interleaved, channels, sampleRate, startSeconds, endSeconds);
    if (!window) return std::nullopt;
    const size_t ring = static_cast<size_t>(std::lround(kRingSeconds * sampleRate));
    std::vector<std::vector<double>> stretches;
    for (int c = 0; c < channels; ++c) {
        std::vector<double> samples = channelSamples(interleaved, channels, c, window->from);
        // The first resize cuts off whatever follows the stretch, the second appends silence;
        // going straight to the full length could keep later sound.
        samples.resize(window->to - window->from);
        samples.resize(samples.size() + ring, 0.0);
        stretches.push_back(samples);
    }
    std::vector<double> click(ring + 1, 0.0);
    click[0] = 1;
    std::vector<BandLevel> levels;
    double mean = 0;
    for (double centre : kOctaveCentresHz) {
        if (!octaveBandFits(centre, sampleRate)) continue;
        double energy = 0;
        for (const std::vector<double>& stretch : stretches) energy += energyOf(octaveBandFiltered(stretch, centre, sampleRate));
        // A band without energy would give -infinity and spoil the mean, so the whole result is
        // dropped.
        if (!(energy > 0)) return std::nullopt;
        const double db = 10 * std::log10(energy / energyOf(octaveBandFiltered(click, centre, sampleRate)));
        levels.push_back({centre, db});
        mean += db;
    }
    mean /= static_cast<double>(levels.size());
    // Levels of -20, -23 and -26 dB have the mean -23 and come out as 3, 0 and -3.
    for (BandLevel& level : levels) level.db -= mean;
    return levels;
}

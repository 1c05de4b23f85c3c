#include "acoustics/EnergyDecay.h"

#include <algorithm>
#include <cmath>
#include <limits>

std::vector<double> frameEnergy(const std::vector<float>& interleaved, int channels) {
    std::vector<double> energy(interleaved.size() / static_cast<size_t>(channels), 0.0);
    for (size_t frame = 0; frame < energy.size(); ++frame) {
        for (int c = 0; c < channels; ++c) {
            const double x = interleaved[frame * static_cast<size_t>(channels) + static_cast<size_t>(c)];
            energy[frame] += x * x;
        }
    }
    return energy;
}

std::vector<double> schroederCurveDb(const std::vector<double>& energy) {
    // Summed from the end, so the small late terms are not lost against the
    // large early ones.
    std::vector<double> remaining(energy.size());
    double sum = 0;
    for (size_t i = energy.size(); i-- > 0;) {
        sum += energy[i];
        remaining[i] = sum;
    }
    const double total = sum;
    for (double& value : remaining) {
        value = total > 0 && value > 0 ? 10.0 * std::log10(value / total) : -std::numeric_limits<double>::infinity();
    }
    return remaining;
}

namespace {

constexpr double kTruncationMarginDb = 10;

// The energy after the end of the response, relative to the total, estimated
// from the mean energy per frame of its last tenth (averaged so that sparse
// echoes count) continuing to fall at slopeDbPerFrame.
bool cutWhileRinging(const std::vector<double>& curveDb, double slopeDbPerFrame, double lowerDb) {
    const size_t frames = curveDb.size();
    const size_t lastTenth = frames - std::max<size_t>(frames / 10, 1);
    const double meanPerFrame = std::pow(10.0, curveDb[lastTenth] / 10.0) / static_cast<double>(frames - lastTenth);
    const double energyTimeConstantFrames = 10.0 / (std::log(10.0) * -slopeDbPerFrame);
    const double missingDb = 10.0 * std::log10(meanPerFrame * energyTimeConstantFrames);
    return missingDb > lowerDb - kTruncationMarginDb;
}

}  // namespace

std::optional<DecayFit> fitDecayLine(const std::vector<double>& curveDb, double sampleRate, double upperDb,
                                     double lowerDb) {
    // The curve falls monotonically, so the stretch is one run of frames.
    size_t first = 0;
    while (first < curveDb.size() && curveDb[first] > upperDb) ++first;
    size_t last = first;
    while (last < curveDb.size() && curveDb[last] >= lowerDb) ++last;
    if (last - first < 2) return std::nullopt;

    // Times relative to the first frame of the stretch keep the sums well
    // conditioned over long responses.
    double sumT = 0, sumY = 0, sumTT = 0, sumTY = 0;
    const double n = static_cast<double>(last - first);
    for (size_t i = first; i < last; ++i) {
        const double t = static_cast<double>(i - first) / sampleRate;
        sumT += t;
        sumY += curveDb[i];
        sumTT += t * t;
        sumTY += t * curveDb[i];
    }
    const double slope = (n * sumTY - sumT * sumY) / (n * sumTT - sumT * sumT);
    if (!(slope < 0)) return std::nullopt;
    const double interceptAtFirst = (sumY - slope * sumT) / n;
    const double start = static_cast<double>(first) / sampleRate;
    return DecayFit{-60.0 / slope, slope, interceptAtFirst - slope * start};
}

std::optional<DecayFit> fitDecay(const std::vector<double>& curveDb, double sampleRate, double upperDb,
                                 double lowerDb) {
    const std::optional<DecayFit> fit = fitDecayLine(curveDb, sampleRate, upperDb, lowerDb);
    if (fit && cutWhileRinging(curveDb, fit->slopeDbPerSecond / sampleRate, lowerDb)) return std::nullopt;
    return fit;
}

double peakDbfs(const std::vector<float>& samples) {
    float peak = 0;
    for (float x : samples) peak = std::fmax(peak, std::fabs(x));
    return peak > 0 ? 20.0 * std::log10(peak) : -std::numeric_limits<double>::infinity();
}

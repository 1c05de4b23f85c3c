/*
 * Correlates each channel's fine structure in one stretch with the same channel's in another, then
 * averages the coefficients over the channels.
 */
#include "acoustics/TailMovement.h"

#include <cmath>

#include "acoustics/FineStructure.h"
#include "acoustics/Response.h"

namespace {

// Takes the means in a first pass and the products about them in a second. Indices run over a's
// length, so b must be at least as long. For a = {1, 2, 3} and b = {2, 4, 6}, ab is 4, aa 2 and bb
// 8, giving 4 / √16 = 1.
double pearson(const std::vector<double>& a, const std::vector<double>& b) {
    const double n = static_cast<double>(a.size());
    double meanA = 0, meanB = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        meanA += a[i];
        meanB += b[i];
    }
    meanA /= n;
    meanB /= n;
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        ab += (a[i] - meanA) * (b[i] - meanB);
        aa += (a[i] - meanA) * (a[i] - meanA);
        bb += (b[i] - meanB) * (b[i] - meanB);
    }
    return ab / std::sqrt(aa * bb);
}

}  // namespace

std::optional<double> fineStructureCorrelation(const std::vector<float>& interleaved, int channels, double sampleRate,
                                               Stretch first, Stretch second) {
    // Both windows are located in the same full signal, so their times count from the same first
    // sound.
    const auto one = windowAfterFirstSound(interleaved, channels, sampleRate, first.startSeconds, first.endSeconds);
    const auto two = windowAfterFirstSound(interleaved, channels, sampleRate, second.startSeconds, second.endSeconds);
    if (!one || !two) return std::nullopt;
    double sum = 0;
    for (int c = 0; c < channels; ++c) {
        const std::vector<double> samples = channelSamples(interleaved, channels, c);
        const auto a = fineStructureDb(samples, sampleRate, one->from, one->to);
        const auto b = fineStructureDb(samples, sampleRate, two->from, two->to);
        if (!a || !b) return std::nullopt;
        sum += pearson(*a, *b);
    }
    return sum / channels;
}

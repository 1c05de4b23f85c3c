/*
 * Takes the root mean square of each channel's fineStructureDb residual over one shared window,
 * then averages those figures.
 */
#include "acoustics/TailColour.h"

#include <cmath>

#include "acoustics/FineStructure.h"
#include "acoustics/Response.h"

std::optional<double> tailColourDb(const std::vector<float>& interleaved, int channels, double sampleRate,
                                   double startSeconds, double endSeconds) {
    const auto window = windowAfterFirstSound(interleaved, channels, sampleRate, startSeconds, endSeconds);
    if (!window) return std::nullopt;
    double sum = 0;
    for (int c = 0; c < channels; ++c) {
        const auto residual =
            fineStructureDb(channelSamples(interleaved, channels, c), sampleRate, window->from, window->to);
        // One channel without a residual voids the whole result, so the sum divided by channels
        // below covers every channel.
        if (!residual) return std::nullopt;
        double squares = 0;
        for (double r : *residual) squares += r * r;
        // Residuals of 3 and -4 dB give √(25 / 2), about 3.54 dB.
        sum += std::sqrt(squares / static_cast<double>(residual->size()));
    }
    return sum / channels;
}

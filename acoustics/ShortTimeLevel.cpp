/*
 * Slides a centred window over the energy by hopFrames, which must be above 0 for the loop to
 * advance, and records each mean in dB.
 */
#include "acoustics/ShortTimeLevel.h"

#include <cmath>
#include <limits>

std::vector<double> shortTimeLevelDb(const std::vector<double>& energy, size_t windowFrames, size_t hopFrames) {
    const size_t half = windowFrames / 2;
    std::vector<double> levels;
    for (size_t centre = 0; centre + (windowFrames - half) <= energy.size(); centre += hopFrames) {
        const size_t begin = centre > half ? centre - half : 0;
        const size_t end = centre + (windowFrames - half);
        double sum = 0;
        for (size_t i = begin; i < end; ++i) sum += energy[i];
        // Dividing by the actual length keeps cut windows comparable: with 480 frames, the first
        // averages just frames 0 to 239.
        const double mean = sum / static_cast<double>(end - begin);
        levels.push_back(mean > 0 ? 10.0 * std::log10(mean) : -std::numeric_limits<double>::infinity());
    }
    return levels;
}

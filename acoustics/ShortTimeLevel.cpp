#include "acoustics/ShortTimeLevel.h"

#include <cmath>
#include <limits>

std::vector<double> shortTimeLevelDb(const std::vector<double>& energy, size_t windowFrames) {
    std::vector<double> levels;
    for (size_t start = 0; start + windowFrames <= energy.size(); start += windowFrames) {
        double sum = 0;
        for (size_t i = start; i < start + windowFrames; ++i) sum += energy[i];
        const double mean = sum / static_cast<double>(windowFrames);
        levels.push_back(mean > 0 ? 10.0 * std::log10(mean) : -std::numeric_limits<double>::infinity());
    }
    return levels;
}

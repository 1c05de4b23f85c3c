#include "acoustics/SlidingEnergy.h"

std::vector<double> slidingEnergy(const std::vector<double>& energy, size_t window) {
    std::vector<double> sums;
    if (window == 0 || energy.size() < window) return sums;
    sums.reserve(energy.size() - window + 1);
    double sum = 0;
    for (size_t i = 0; i + window <= energy.size(); ++i) {
        // A running sum, summed afresh once a window so that what it drops
        // after a loud frame cannot leave rounding behind for long.
        if (i % window == 0) {
            sum = 0;
            for (size_t j = i; j < i + window; ++j) sum += energy[j];
        } else {
            sum += energy[i + window - 1] - energy[i - 1];
        }
        sums.push_back(sum);
    }
    return sums;
}

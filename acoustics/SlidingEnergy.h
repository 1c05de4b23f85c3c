#pragma once

#include <cstddef>
#include <vector>

// The energy of every run of `window` consecutive frames, sliding by one
// frame: element i sums energy[i] to energy[i + window - 1]. Empty when no
// whole window fits.
std::vector<double> slidingEnergy(const std::vector<double>& energy, size_t window);

#pragma once

#include <cstddef>
#include <vector>

// The level of consecutive windows of `windowFrames` frames in dB (mean
// energy per frame, 0 dB for a full-scale sample on one channel): the
// envelope as a meter shows it. A last partial window is dropped.
std::vector<double> shortTimeLevelDb(const std::vector<double>& energy, size_t windowFrames);

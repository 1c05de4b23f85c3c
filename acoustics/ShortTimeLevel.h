#pragma once

#include <cstddef>
#include <vector>

// The envelope as a meter shows it: the level in dB (mean energy per frame,
// 0 dB for a full-scale sample on one channel) of a window of windowFrames
// centred on frames 0, hopFrames, 2 × hopFrames, ... Windows are cut at the
// start of the response; the rows stop where a window would run past its end.
std::vector<double> shortTimeLevelDb(const std::vector<double>& energy, size_t windowFrames, size_t hopFrames);

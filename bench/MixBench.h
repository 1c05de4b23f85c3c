#pragma once

#include <map>
#include <string>
#include <vector>

// Duskhaven Mix against Duskhaven per stereo frame, in the same run.
void registerMixBenchmarks();
// The mix rows of the summary, from the best time per frame of each
// benchmark by name (ns) and the Mix-to-Duskhaven ratio of each round of the
// interleaved ones.
void printMixSummary(const std::map<std::string, double>& best,
                     const std::map<std::string, std::vector<double>>& ratios);

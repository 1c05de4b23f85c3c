#pragma once

#include <map>
#include <string>
#include <vector>

// Duskhaven Hall at its defaults against Duskhaven per stereo frame, in the
// same run.
void registerHallBenchmarks();
// The hall rows of the summary, from the best time per frame of each
// benchmark by name (ns) and the Hall-to-Duskhaven ratio of each round of
// the interleaved one.
void printHallSummary(const std::map<std::string, double>& best,
                      const std::map<std::string, std::vector<double>>& ratios);

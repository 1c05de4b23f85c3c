#pragma once

#include <map>
#include <string>

// Duskhaven Mix against Duskhaven per stereo frame, in the same run.
void registerMixBenchmarks();
// The mix rows of the summary, from the best time per frame of each
// benchmark by name (ns).
void printMixSummary(const std::map<std::string, double>& best);

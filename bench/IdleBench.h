#pragma once

#include <map>
#include <string>
#include <vector>

// What silence costs once a tail has died out, against an active block, and
// what the idle path's tracking adds to an active block, per plug-in module.
void registerIdleBenchmarks();
// The idle rows of the summary, from each benchmark's counters per round
// (repetition), by benchmark and counter name.
void printIdleSummary(const std::map<std::string, std::map<std::string, std::vector<double>>>& rounds);

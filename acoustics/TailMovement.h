#pragma once

#include <optional>
#include <vector>

// Movement: whether a tail's fine structure stays put or changes over time.
// For each channel, the correlation coefficient (Pearson's: each residual
// less its mean) over f = 200 Hz to 10 kHz between the fine structures R(f)
// (FineStructure.h) of two stretches, each from a start to an end time after
// the first sound; the mean over the channels. Near 1 for a time-invariant
// ring that stands out of the noise, near 0 where the structure of one
// stretch says nothing of the next's, as for noise. None where a fine
// structure gives none.
struct Stretch {
    double startSeconds, endSeconds;
};

std::optional<double> fineStructureCorrelation(const std::vector<float>& interleaved, int channels, double sampleRate,
                                               Stretch first, Stretch second);

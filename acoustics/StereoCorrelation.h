#pragma once

#include <optional>
#include <vector>

// How alike a two-channel response's channels are: their zero-lag
// normalized correlation Σ l·r / √(Σ l² · Σ r²) over the frames from
// startSeconds to endSeconds after the first sound. No mean is removed (a
// shared offset is sound both sides share). 1 for identical channels, -1 for
// one the negative of the other, near 0 (within a few times 1/√frames) for
// independent ones. None unless the response has two channels, the window
// lies inside it and neither channel is silent there.
std::optional<double> stereoCorrelation(const std::vector<float>& interleaved, int channels, double sampleRate,
                                        double startSeconds, double endSeconds);

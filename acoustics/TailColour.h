#pragma once

#include <optional>
#include <vector>

// Colour: how rough a tail's spectrum is around its third-octave trend. For
// each channel, the root mean square over f = 200 Hz to 10 kHz of the fine
// structure R(f) (FineStructure.h) of the stretch from startSeconds to
// endSeconds after the first sound, in dB; the mean over the channels.
// Since R is taken about a mean of dB values, its own mean is near 0 and
// this is its standard deviation: 5.57 dB for decaying Gaussian noise; a
// ringing tail reads more. None where the fine structure gives none.
std::optional<double> tailColourDb(const std::vector<float>& interleaved, int channels, double sampleRate,
                                   double startSeconds, double endSeconds);

#pragma once

#include <optional>
#include <vector>

// Levels of steady signals, such as a reverb's output for steady noise. Times
// here count from the first frame of the signal (where the noise that drives
// it starts), not from its first sound. Power is the mean square over all
// channels and frames of the window, in dB (0 dB for a mean square of 1, so
// a full-scale sine on every channel is -3.01 dB).

// Over startSeconds to endSeconds; none unless it holds a frame, lies inside
// the signal and is not silent.
std::optional<double> powerDb(const std::vector<float>& interleaved, int channels, double sampleRate,
                              double startSeconds, double endSeconds);

// A signal's power over the window less a reference's over the same window
// (for example a reverb's output against its input).
std::optional<double> relativePowerDb(const std::vector<float>& signal, const std::vector<float>& reference,
                                      int channels, double sampleRate, double startSeconds, double endSeconds);

// The power of the loudest windowSeconds-long stretch (10 ms by default; the
// nearest whole number of frames, sliding by one frame) within startSeconds
// to endSeconds. Set against the louder of the two steady levels a control
// moves between, it says how far the move overshoots.
std::optional<double> loudestShortPowerDb(const std::vector<float>& interleaved, int channels, double sampleRate,
                                          double startSeconds, double endSeconds, double windowSeconds = 0.01);

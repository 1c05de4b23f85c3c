#pragma once

#include <optional>
#include <vector>

// Flutter: how unevenly a tail's energy falls, as a listener hears a
// flutter echo. The energy per frame (summed over the channels) in
// back-to-back 10 ms windows (the nearest whole number of frames) from
// startSeconds after the first sound, as many as fit in durationSeconds; each
// window's mean energy per frame in dB; a least-squares quadratic in time
// through those levels (a quadratic, not a line, because a tail whose highs
// die sooner bends); and the root mean square of the levels' deviation from
// it in dB, which is their standard deviation about the fit. Gaussian noise
// reads about (10/ln 10)·√(2/M) for M samples a window (0.20 dB in stereo at
// 48 kHz); a smooth decay, bent or not, 0.
//
// None unless at least four windows fit within the response, each with sound.
std::optional<double> flutterDb(const std::vector<float>& interleaved, int channels, double sampleRate,
                                double startSeconds, double durationSeconds);

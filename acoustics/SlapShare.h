#pragma once

#include <optional>
#include <vector>

// Slap: whether one short stretch of a response carries much of its energy,
// as an undiffused direct copy or a strong early echo does. The largest
// share of the whole response's energy (summed over the channels) that any
// window of windowSeconds (the nearest whole number of frames: 44, 48 and 96
// for 1 ms at 44.1, 48 and 96 kHz) holds, the window sliding by one frame,
// so that no echo can straddle two windows and read as half of itself.
// Decaying noise of RT60 T reads about 1 − 10^(−6·0.001/T) (0.7 % for 2 s).
struct Slap {
    double share;                  // 0 to 1
    double startSecondsAfterSound;  // where the window begins, after the first sound
};

// None for a silent response or one shorter than a window.
std::optional<Slap> largestWindowShare(const std::vector<float>& interleaved, int channels, double sampleRate,
                                       double windowSeconds = 0.001);

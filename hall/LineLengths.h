#pragma once

#include <cstdint>

namespace hall {

inline constexpr int kLines = 16;

// The shortest line: longer than a grid interval of the engine plus the
// modulation and the interpolator's two taps at every rate, so that a
// chunk of samples never reads what it writes.
inline constexpr uint32_t kShortestLine = 67;

// The mean free path of a cube of side `sizeMetres`, 2/3 × side / 343 m/s,
// in samples.
double meanFreePath(double sizeMetres, int sampleRate);

// The network's delays for a room of `sizeMetres`: distinct primes, so
// mutually prime, spread over an octave around the mean free path in a
// fixed irregular pattern, ascending, within [kShortestLine, longest].
void lineLengths(double sizeMetres, int sampleRate, uint32_t longest, uint32_t (&lengths)[kLines]);

}  // namespace hall

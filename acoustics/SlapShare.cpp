/*
 * Divides the loudest sliding window's energy by the whole response's, so the share does not
 * depend on the response's level.
 */
#include "acoustics/SlapShare.h"

#include <algorithm>
#include <cmath>

#include "acoustics/EnergyDecay.h"
#include "acoustics/Response.h"
#include "acoustics/SlidingEnergy.h"

std::optional<Slap> largestWindowShare(const std::vector<float>& interleaved, int channels, double sampleRate,
                                       double windowSeconds) {
    const std::vector<double> energy = frameEnergy(interleaved, channels);
    const std::vector<double> windows =
        slidingEnergy(energy, static_cast<size_t>(std::lround(windowSeconds * sampleRate)));
    double total = 0;
    for (double e : energy) total += e;
    if (windows.empty() || !(total > 0)) return std::nullopt;
    // Of equally loud windows, the earliest is taken.
    const auto loudest = std::max_element(windows.begin(), windows.end());
    // Subtracted in double because the window can begin in the silence before the first sound,
    // which gives a negative start.
    const double start = static_cast<double>(loudest - windows.begin()) -
                         static_cast<double>(firstSoundFrame(interleaved, channels));
    return Slap{*loudest / total, start / sampleRate};
}

/*
 * Takes a stretch's level at whole hertz and subtracts the mean of its neighbours within a sixth
 * of an octave either way. The inputs are checked first, since the bin arithmetic rests on a
 * whole-number rate. The stretch is then windowed and transformed, and running sums of the dB
 * levels make each mean a difference of two entries.
 */
#include "acoustics/FineStructure.h"

#include <cmath>
#include <complex>

#include "acoustics/Fourier.h"

std::optional<std::vector<double>> fineStructureDb(const std::vector<double>& samples, double sampleRate,
                                                   size_t from, size_t to) {
    const double sixthOctave = std::pow(2.0, 1.0 / 6);
    const size_t lowest = static_cast<size_t>(std::ceil(kFineStructureLowHz / sixthOctave));
    const size_t highest = static_cast<size_t>(std::floor(kFineStructureHighHz * sixthOctave));
    // Refuses NaN too, and bounds the rate before the cast below. The band edges come to 179 and
    // 11224 Hz, so the rate must exceed 22448.
    if (!(sampleRate > 2.0 * static_cast<double>(highest) && sampleRate < 1e7)) return std::nullopt;
    const size_t rate = static_cast<size_t>(sampleRate);
    if (static_cast<double>(rate) != sampleRate) return std::nullopt;
    if (!(from < to && to <= samples.size())) return std::nullopt;

    const size_t length = to - from, seconds = (length + rate - 1) / rate;
    const double pi = std::acos(-1.0);
    // 72000 samples at 48 kHz give seconds = 2 and bins 0.5 Hz apart, so g hertz is bin 2g.
    std::vector<std::complex<double>> windowed(seconds * rate);
    for (size_t n = 0; n < length; ++n) {
        const double w = length > 1 ? 0.5 - 0.5 * std::cos(2 * pi * static_cast<double>(n) / static_cast<double>(length - 1)) : 1.0;
        windowed[n] = w * samples[from + n];
    }
    const std::vector<std::complex<double>> spectrum = fourierTransform(windowed);

    // levelDb[g - lowest] = L(g); prefix[i] = the sum of its first i values.
    std::vector<double> levelDb(highest - lowest + 1), prefix(levelDb.size() + 1, 0.0);
    for (size_t g = lowest; g <= highest; ++g) {
        const double power = std::norm(spectrum[g * seconds]);
        if (!(power > 0)) return std::nullopt;
        levelDb[g - lowest] = 10 * std::log10(power);
        prefix[g - lowest + 1] = prefix[g - lowest] + levelDb[g - lowest];
    }
    std::vector<double> residual;
    for (size_t f = kFineStructureLowHz; f <= kFineStructureHighHz; ++f) {
        const size_t first = static_cast<size_t>(std::ceil(static_cast<double>(f) / sixthOctave));
        const size_t last = static_cast<size_t>(std::floor(static_cast<double>(f) * sixthOctave));
        // For f = 200, first is 179 and last 224: prefix[46] - prefix[0] over 46 values.
        const double mean = (prefix[last - lowest + 1] - prefix[first - lowest]) / static_cast<double>(last - first + 1);
        residual.push_back(levelDb[f - lowest] - mean);
    }
    return residual;
}

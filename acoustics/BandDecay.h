#pragma once

#include <optional>
#include <vector>

#include "acoustics/EnergyDecay.h"

// Reverberation time by octave band: the response from its first sound
// through each octave band (OctaveBand.h), each channel alone, their energies
// summed frame by frame; then Schroeder's curve and a line fitted from -5 dB
// down to -35 dB (T30) where the response allows it, else down to -25 dB
// (T20).
//
// What allows it depends on how the end of the response is handled:
//  - EndOfResponse (rendered responses, which have no noise floor): the
//    curve integrates to the last frame, and a range is used when the energy
//    lost after the end, extrapolated along the fit, stays 10 dB under the
//    range's bottom (fitDecay).
//  - NoiseFloor (measured or dithered responses): the curve integrates to
//    where the decay meets the noise floor and adds the decay's energy
//    beyond (NoiseTruncation.h); T30 when the decay starts at least 45 dB
//    above the floor, T20 when at least 35 dB.

enum class ResponseEnd { EndOfResponse, NoiseFloor };

enum class DecayRange { None, T20, T30 };
const char* decayRangeName(DecayRange range);  // "-", "T20", "T30"

struct BandDecay {
    double centreHz;
    DecayRange range;
    std::optional<DecayFit> fit;  // none when the range is None
};

// One row per octave band from 125 Hz to 8 kHz that lies below half the rate.
std::vector<BandDecay> measureBandDecays(const std::vector<float>& interleaved, int channels, double sampleRate,
                                         ResponseEnd end = ResponseEnd::EndOfResponse);

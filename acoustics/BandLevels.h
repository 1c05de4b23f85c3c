#pragma once

#include <optional>
#include <vector>

// A stretch's spectrum by octave band, as a response's colour where it
// starts: the stretch from startSeconds to endSeconds after the first sound
// (rounded to the nearest frame), each channel alone through each octave
// band (OctaveBand.h) with the band's ringing after the stretch counted in
// full, the energies summed over the channels. A band's level is that
// energy over the energy a unit click gives in the band: the stretch's mean
// spectral density over the band, so that a click or white noise reads
// alike in every band and pink noise 3 dB less an octave up. The levels are
// given about their mean (of the dB values), so a flat stretch reads 0 in
// every band.
struct BandLevel {
    double centreHz;
    double db;
};

// One per octave band from 125 Hz to 8 kHz that lies below half the rate.
// None unless the stretch lies wholly inside the response and has sound in
// every band.
std::optional<std::vector<BandLevel>> octaveBandLevelsDb(const std::vector<float>& interleaved, int channels,
                                                         double sampleRate, double startSeconds,
                                                         double endSeconds);

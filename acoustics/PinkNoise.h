#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Pink noise from 20 Hz to 20 kHz for driving plug-ins with a steady,
// music-like spectrum: equal power in every octave between the edges, a
// fourth-order Butterworth high-pass at 20 Hz and low-pass at 20 kHz (at
// 0.45 of the rate where that is lower). White noise, uniform from an
// integer generator (SplitMix64) seeded by `seed`, through a cascade of
// first-order pole-zero pairs half an octave apart from 10 Hz, each taking
// 1.5 dB off above it, which together fall 3 dB per octave within ±0.4 dB
// from 20 Hz to 19 kHz.
//
// Every coefficient comes from additions, multiplications, divisions and
// square roots (the tangents of the bilinear transform by their series), so
// that the same seed and rate give the same bits on every platform, as the
// golden digests of programmes driven by it need. The filters run for a
// second before the first sample, so the noise starts steady; its gain
// makes its expected RMS `rms` (a linear value: 0.25 is -12.04 dBFS).
class PinkNoise {
public:
    // Throws std::invalid_argument for a rate under 1 kHz.
    PinkNoise(double sampleRate, std::uint64_t seed, double rms);
    float next();

private:
    struct Section {
        double b0, b1, b2, a1, a2;
        double state1 = 0, state2 = 0;
    };
    double white();
    double filtered(double x);

    std::uint64_t state_;
    std::vector<Section> sections_;
    double gain_ = 1;
};

// `frames` of it from one generator.
std::vector<float> pinkNoise(size_t frames, double sampleRate, std::uint64_t seed, double rms);

// Two independent pink noises interleaved as a stereo signal, from seed and
// seed + 1.
std::vector<float> stereoPinkNoise(size_t frames, double sampleRate, std::uint64_t seed, double rms);

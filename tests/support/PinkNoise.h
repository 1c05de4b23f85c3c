#pragma once

#include <cstdint>

#include "tests/support/WhiteNoise.h"

// Pink noise, 20 Hz to 20 kHz: white noise through a sum of first-order
// low-passes spread over the audio band (power falling 3 dB per octave, to
// about half a decibel), then fourth-order Butterworth high- and low-passes
// at the band's ends. Scaled to `rms` at 48 kHz; computed in double, for
// tests and tools only.
class PinkNoise {
public:
    PinkNoise(uint32_t seed, int sampleRate, double rms);
    float next();

private:
    struct Biquad {
        double b0, b1, b2, a1, a2, z1 = 0, z2 = 0;
        double run(double x);
    };
    WhiteNoise white;
    double poles[7] = {};
    Biquad band[4];
    double scale;
};

#include "acoustics/OctaveBand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <stdexcept>
#include <vector>

namespace {

const double kPi = std::acos(-1.0);

// The band's gain for a sine, in dB: the output's power over its last second
// against the input's, after half a second for the filter to settle.
double measuredGainDb(double centreHz, double sampleRate, double toneHz) {
    const size_t settle = static_cast<size_t>(sampleRate / 2), frames = settle + static_cast<size_t>(sampleRate);
    std::vector<double> tone(frames);
    for (size_t n = 0; n < frames; ++n) tone[n] = std::sin(2 * kPi * toneHz * static_cast<double>(n) / sampleRate);
    const std::vector<double> out = octaveBandFiltered(tone, centreHz, sampleRate);
    double in = 0, passed = 0;
    for (size_t n = settle; n < frames; ++n) {
        in += tone[n] * tone[n];
        passed += out[n] * out[n];
    }
    return 10 * std::log10(passed / in);
}

// A fifth-order Butterworth low-pass turned band-pass: |H|² = 1/(1 + x¹⁰),
// x = (Ω² - Ω1·Ω2)/((Ω2 - Ω1)·Ω), with each frequency warped as the
// bilinear transform warps it, Ω = tan(π f / rate).
double butterworthGainDb(double centreHz, double sampleRate, double toneHz) {
    const auto warp = [&](double f) { return std::tan(kPi * f / sampleRate); };
    const double lower = warp(centreHz / std::sqrt(2.0)), upper = warp(centreHz * std::sqrt(2.0));
    const double w = warp(toneHz);
    const double x = (w * w - lower * upper) / ((upper - lower) * w);
    return -10 * std::log10(1 + std::pow(x, 10));
}

struct Tone {
    double centreHz, sampleRate, toneHz;
};

void PrintTo(const Tone& t, std::ostream* os) {
    *os << t.toneHz << " Hz through the " << t.centreHz << " Hz band at " << t.sampleRate;
}

class OctaveBandGain : public testing::TestWithParam<Tone> {};

TEST_P(OctaveBandGain, IsTheButterworthBandPassWithEdgesHalfAnOctaveOut) {
    const Tone t = GetParam();
    EXPECT_NEAR(measuredGainDb(t.centreHz, t.sampleRate, t.toneHz), butterworthGainDb(t.centreHz, t.sampleRate, t.toneHz),
                0.05);
}

// The skirts: an octave out on each side, two octaves up, a third of an
// octave inside an edge, at the lowest and highest band and the three rates.
INSTANTIATE_TEST_SUITE_P(
    Skirts, OctaveBandGain,
    testing::Values(Tone{125, 48000, 62.5}, Tone{125, 48000, 250}, Tone{125, 44100, 500}, Tone{125, 96000, 140},
                    Tone{1000, 44100, 2000}, Tone{1000, 96000, 500}, Tone{8000, 48000, 4000},
                    Tone{8000, 96000, 16000}, Tone{8000, 44100, 10000}));

// The points that define a band, for every band.
TEST(OctaveBand, CentreIsUnityAndEdgesHalfAnOctaveOutAreMinusThreeDecibels) {
    for (double rate : {44100.0, 96000.0}) {
        for (double centre : kOctaveCentresHz) {
            EXPECT_NEAR(measuredGainDb(centre, rate, centre), 0.0, 0.02) << centre;
            EXPECT_NEAR(measuredGainDb(centre, rate, centre * std::sqrt(2.0)), -3.01, 0.03) << centre;
            EXPECT_NEAR(measuredGainDb(centre, rate, centre / std::sqrt(2.0)), -3.01, 0.03) << centre;
        }
    }
}

TEST(OctaveBand, RefusesABandThatReachesHalfTheRate) {
    EXPECT_THROW(octaveBandFiltered({1.0}, 8000, 22050), std::invalid_argument);
    EXPECT_NO_THROW(octaveBandFiltered({1.0}, 8000, 22700));
}

}  // namespace

#include "acoustics/Flutter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tests/acoustics/SyntheticSignals.h"

namespace {

const double kPi = std::acos(-1.0);

// Two channels whose every sample is the envelope itself (one sign, no
// noise) after 0.1 s of silence: each window's energy is the envelope's.
std::vector<float> envelope(double sampleRate, double seconds, const std::function<double(double)>& levelDb) {
    std::vector<double> samples(static_cast<size_t>(seconds * sampleRate));
    for (size_t n = 0; n < samples.size(); ++n) {
        samples[n] = 0.5 * std::pow(10.0, levelDb(static_cast<double>(n) / sampleRate) / 20);
    }
    return interleave({samples, samples}, static_cast<size_t>(0.1 * sampleRate));
}

// Falling faster as it goes, as a tail whose highs die sooner does.
double bentDecayDb(double t) { return -40 * t - 30 * t * t; }

class FlutterAtRate : public testing::TestWithParam<double> {};

TEST_P(FlutterAtRate, ASmoothDecayBentOrNotHasNone) {
    const double rate = GetParam();
    const auto flutter = flutterDb(envelope(rate, 1, bentDecayDb), 2, rate, 0.1, 0.6);
    ASSERT_TRUE(flutter);
    EXPECT_LT(*flutter, 0.01);
}

// A 1 dB ripple at 25 Hz: four windows a period, at phases 45° apart from
// the peaks, so the windows' levels sample it with an RMS of 1/√2 dB, less
// what a 10 ms window's average takes off a 40 ms period (sinc(π/4)).
TEST_P(FlutterAtRate, ARippleReadsItsStandardDeviation) {
    const double rate = GetParam();
    const auto rippled = [](double t) { return bentDecayDb(t) + std::cos(2 * kPi * 25 * t); };
    const auto flutter = flutterDb(envelope(rate, 1, rippled), 2, rate, 0.1, 0.6);
    ASSERT_TRUE(flutter);
    EXPECT_NEAR(*flutter, std::sin(kPi / 4) / (kPi / 4) / std::sqrt(2.0), 0.01);
}

// The scatter of a Gaussian energy over M samples: (10/ln 10)·√(2/M), with
// M = 2 channels × 10 ms.
TEST_P(FlutterAtRate, DecayingNoiseReadsItsOwnScatter) {
    const double rate = GetParam();
    const size_t frames = static_cast<size_t>(1.7 * rate);
    const std::vector<float> tail = interleave(
        {decaying(gaussianNoise(frames, 1), rate, 2), decaying(gaussianNoise(frames, 2), rate, 2)}, 500);
    const auto flutter = flutterDb(tail, 2, rate, 0.1, 1.5);
    ASSERT_TRUE(flutter);
    EXPECT_NEAR(*flutter, 10 / std::log(10.0) * std::sqrt(2 / (2 * std::round(0.01 * rate))), 0.03);
}

INSTANTIATE_TEST_SUITE_P(Rates, FlutterAtRate, testing::Values(44100, 48000, 96000));

TEST(Flutter, NoFigureWithoutFourWindowsOfSound) {
    const std::vector<float> tail = envelope(48000, 1, bentDecayDb);
    EXPECT_FALSE(flutterDb(tail, 2, 48000, 0.5, 0.6)) << "past the end";
    EXPECT_FALSE(flutterDb(tail, 2, 48000, 0.1, 0.035)) << "three windows";
    std::vector<float> gap = tail;
    std::fill(gap.begin() + 2 * 14400, gap.begin() + 2 * 15000, 0.0f);
    EXPECT_FALSE(flutterDb(gap, 2, 48000, 0.1, 0.6)) << "a silent window";
}

}  // namespace

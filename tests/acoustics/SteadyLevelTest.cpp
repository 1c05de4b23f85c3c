#include "acoustics/SteadyLevel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/acoustics/SyntheticSignals.h"

namespace {

constexpr double kRate = 48000;

// A sine of amplitude `amplitude` at 1 kHz on both channels, `seconds` long.
std::vector<double> sine(double amplitude, double seconds) {
    std::vector<double> samples(static_cast<size_t>(seconds * kRate));
    for (size_t n = 0; n < samples.size(); ++n) {
        samples[n] = amplitude * std::sin(2 * std::acos(-1.0) * 1000 * static_cast<double>(n) / kRate);
    }
    return samples;
}

TEST(SteadyLevel, PowerIsTheMeanSquareOfEveryChannelInDb) {
    const std::vector<double> full = sine(1, 2), half = sine(0.5, 2);
    EXPECT_NEAR(*powerDb(interleave({full, full}), 2, kRate, 0.5, 1.5), -3.0103, 1e-4);
    EXPECT_NEAR(*powerDb(interleave({full, std::vector<double>(full.size())}), 2, kRate, 0.5, 1.5), -6.0206, 1e-4);
    EXPECT_NEAR(*relativePowerDb(interleave({half, half}), interleave({full, full}), 2, kRate, 0.5, 1.5), -6.0206,
                1e-4);
    // Counted from the first frame, silence before the sound included.
    EXPECT_NEAR(*powerDb(interleave({full}, 48000), 1, kRate, 0.5, 1.5), -6.0206, 1e-4);
}

TEST(SteadyLevel, NoFigureOutsideTheSignalOrForSilence) {
    const std::vector<float> signal = interleave({sine(1, 1)});
    EXPECT_FALSE(powerDb(signal, 1, kRate, 0.5, 1.5));
    EXPECT_FALSE(powerDb(signal, 1, kRate, -0.1, 0.5));
    EXPECT_FALSE(powerDb(interleave({std::vector<double>(48000)}), 1, kRate, 0, 1));
    EXPECT_FALSE(relativePowerDb(signal, interleave({std::vector<double>(48000)}), 1, kRate, 0, 1));
}

// Steady ±0.1 with a burst of ±0.2 lasting 10 ms (both as floats, so to
// 10^-6 dB) that starts 250 frames
// into a back-to-back 480-frame grid: the loudest 10 ms is the burst's
// level, 6.02 dB above the steady one, found wherever the burst falls.
TEST(SteadyLevel, LoudestShortPowerFindsABurstAnywhere) {
    std::vector<double> steady(static_cast<size_t>(2 * kRate));
    for (size_t n = 0; n < steady.size(); ++n) steady[n] = n % 2 ? 0.1 : -0.1;
    std::vector<double> burst = steady;
    for (size_t n = 48000 + 250; n < 48000 + 250 + 480; ++n) burst[n] *= 2;
    const std::vector<float> signal = interleave({burst, burst});
    EXPECT_NEAR(*loudestShortPowerDb(signal, 2, kRate, 0.5, 1.5), 20 * std::log10(0.2), 1e-6);
    EXPECT_NEAR(*loudestShortPowerDb(interleave({steady, steady}), 2, kRate, 0.5, 1.5), 20 * std::log10(0.1), 1e-6);
    EXPECT_NEAR(*loudestShortPowerDb(signal, 2, kRate, 1.02, 1.5), 20 * std::log10(0.1), 1e-6) << "after the burst";
    // Half of it, 5 ms, in the window's place: the mean of the two levels' powers.
    EXPECT_NEAR(*loudestShortPowerDb(signal, 2, kRate, 0.5, 1.5, 0.02), 10 * std::log10((0.04 + 0.01) / 2), 1e-6);
}

}  // namespace

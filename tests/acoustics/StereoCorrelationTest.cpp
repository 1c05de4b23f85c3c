#include "acoustics/StereoCorrelation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "tests/acoustics/SyntheticSignals.h"

namespace {

constexpr double kRate = 48000;

struct Pair {
    std::string name;
    // The right channel from two independent unit Gaussian noises, the
    // left channel being the first.
    std::function<double(double left, double other)> right;
    double leftOffset;  // added to both channels
    double expected, tolerance;
};

void PrintTo(const Pair& p, std::ostream* os) { *os << p.name; }

class StereoPair : public testing::TestWithParam<Pair> {};

// Decaying noise after a quarter second of silence, over 0.1 to 1 s after the
// first sound: 43200 frames, so independent channels read within a few
// times 1/√43200 = 0.005 of 0.
TEST_P(StereoPair, ReadsTheShareTheChannelsHaveInCommon) {
    const Pair p = GetParam();
    const size_t frames = static_cast<size_t>(1.2 * kRate);
    const std::vector<double> a = gaussianNoise(frames, 1), b = gaussianNoise(frames, 2);
    std::vector<double> left(frames), right(frames);
    for (size_t n = 0; n < frames; ++n) {
        left[n] = a[n] + p.leftOffset;
        right[n] = p.right(a[n], b[n]) + p.leftOffset;
    }
    const std::vector<float> response =
        interleave({decaying(left, kRate, 2), decaying(right, kRate, 2)}, static_cast<size_t>(kRate / 4));
    const auto correlation = stereoCorrelation(response, 2, kRate, 0.1, 1.0);
    ASSERT_TRUE(correlation);
    EXPECT_NEAR(*correlation, p.expected, p.tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, StereoPair,
    testing::Values(Pair{"identical", [](double l, double) { return l; }, 0, 1, 1e-9},
                    Pair{"opposite", [](double l, double) { return -l; }, 0, -1, 1e-9},
                    Pair{"scaled", [](double l, double) { return 0.3 * l; }, 0, 1, 1e-9},
                    Pair{"independent", [](double, double o) { return o; }, 0, 0, 0.02},
                    Pair{"half shared", [](double l, double o) { return 0.5 * l + std::sqrt(0.75) * o; }, 0, 0.5, 0.02},
                    // Unit noise over a shared unit offset: half of each side's power is common.
                    Pair{"independent over an offset", [](double, double o) { return o; }, 1, 0.5, 0.02}),
    [](const testing::TestParamInfo<Pair>& info) {
        std::string name;
        for (char c : info.param.name) {
            if (c != ' ') name += c;
        }
        return name;
    });

// The first tenth of a second after the first sound, where the channels are
// the same, is outside the window.
TEST(StereoCorrelation, CountsOnlyTheWindowAfterTheFirstSound) {
    const size_t frames = static_cast<size_t>(1.2 * kRate);
    std::vector<double> left = gaussianNoise(frames, 3), right = gaussianNoise(frames, 4);
    std::copy(left.begin(), left.begin() + static_cast<long>(0.1 * kRate), right.begin());
    const std::vector<float> response = interleave({left, right}, 1000);
    EXPECT_NEAR(*stereoCorrelation(response, 2, kRate, 0.1, 1.0), 0.0, 0.02);
    EXPECT_NEAR(*stereoCorrelation(response, 2, kRate, 0.0, 0.1), 1.0, 1e-9);
}

TEST(StereoCorrelation, NoFigureWithoutTwoSoundingChannels) {
    const std::vector<double> noise = gaussianNoise(48000, 5);
    EXPECT_FALSE(stereoCorrelation(interleave({noise}), 1, kRate, 0.1, 0.5));
    EXPECT_FALSE(stereoCorrelation(interleave({noise, std::vector<double>(48000)}), 2, kRate, 0.1, 0.5));
    EXPECT_FALSE(stereoCorrelation(interleave({noise, noise}), 2, kRate, 0.1, 1.5));
}

}  // namespace

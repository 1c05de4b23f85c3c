#include "acoustics/SlapShare.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/acoustics/SyntheticSignals.h"

namespace {

class SlapAtRate : public testing::TestWithParam<double> {};

// Energy falling 60 dB in 2 s, one sign, no noise: the first window holds
// the most, 1 − r^W of a geometric series with ratio r per frame, W frames
// to the window (44, 48, 96), the whole being 1 − r^N.
TEST_P(SlapAtRate, ADecayHoldsItsLargestShareInItsFirstMillisecond) {
    const double rate = GetParam();
    const size_t frames = static_cast<size_t>(3 * rate), window = static_cast<size_t>(std::lround(0.001 * rate));
    std::vector<double> decay(frames, 1.0);
    decay = decaying(decay, rate, 2);
    const double ratio = std::pow(10.0, -6.0 / (2 * rate));
    const auto slap = largestWindowShare(interleave({decay, decay}, 1000), 2, rate);
    ASSERT_TRUE(slap);
    EXPECT_NEAR(slap->share, (1 - std::pow(ratio, double(window))) / (1 - std::pow(ratio, double(frames))), 1e-6);
    EXPECT_NEAR(slap->share, 0.0069, 0.0001);
    EXPECT_EQ(slap->startSecondsAfterSound, 0.0);
}

// Two clicks 20 frames apart about 50 ms into the response, straddling a
// boundary of back-to-back windows, on top of quiet decaying noise: the
// sliding window that holds both holds their energy (and a little noise's),
// where back-to-back windows would split them.
TEST_P(SlapAtRate, FindsAnEchoWhereverItFalls) {
    const double rate = GetParam();
    std::vector<double> tail = decaying(gaussianNoise(static_cast<size_t>(2 * rate), 1), rate, 1);
    for (double& x : tail) x *= 0.01;
    const size_t window = static_cast<size_t>(std::lround(0.001 * rate));
    const size_t first = static_cast<size_t>(0.05 * rate) / window * window + window - 10, second = first + 20;
    tail[first] += 0.6;
    tail[second] += -0.8;
    double total = 0;
    for (double x : tail) total += x * x;
    const auto slap = largestWindowShare(interleave({tail}, 777), 1, rate);
    ASSERT_TRUE(slap);
    EXPECT_NEAR(slap->share, (tail[first] * tail[first] + tail[second] * tail[second]) / total, 0.005);
    EXPECT_NEAR(slap->startSecondsAfterSound, 0.05, 0.001);
}

INSTANTIATE_TEST_SUITE_P(Rates, SlapAtRate, testing::Values(44100, 48000, 96000));

TEST(Slap, OneClickIsAllOfItAndSilenceHasNone) {
    std::vector<double> click(4800);
    click[100] = 0.25;
    EXPECT_EQ(largestWindowShare(interleave({click}), 1, 48000)->share, 1.0);
    EXPECT_FALSE(largestWindowShare(interleave({std::vector<double>(4800)}), 1, 48000));
    EXPECT_FALSE(largestWindowShare(interleave({std::vector<double>{1.0, 1.0}}), 1, 48000)) << "shorter than 1 ms";
}

}  // namespace

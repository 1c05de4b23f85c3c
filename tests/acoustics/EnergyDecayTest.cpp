#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <random>
#include <string>

#include "acoustics/EnergyDecay.h"

namespace {

constexpr double kRate = 48000;

// A mono response whose energy falls by exactly 60 dB in rt60 seconds, for
// `seconds` seconds; `noise` gives every sample a random sign and size, as a
// diffuse tail has.
std::vector<float> exponentialDecay(double rt60, double seconds, bool noise) {
    std::mt19937 random(7);
    std::normal_distribution<double> gauss;
    std::vector<float> samples(static_cast<size_t>(seconds * kRate));
    for (size_t n = 0; n < samples.size(); ++n) {
        const double envelope = std::pow(10.0, -3.0 * static_cast<double>(n) / kRate / rt60);
        samples[n] = static_cast<float>(0.5 * envelope * (noise ? gauss(random) : 1.0));
    }
    return samples;
}

std::optional<DecayFit> measureT20(const std::vector<float>& interleaved, int channels) {
    return fitDecay(schroederCurveDb(frameEnergy(interleaved, channels)), kRate, -5, -25);
}

}  // namespace

struct KnownDecay {
    double rt60;
    bool noise;
    double tolerance;  // relative
};

void PrintTo(const KnownDecay& c, std::ostream* os) {
    *os << "RT60 " << c.rt60 << " s" << (c.noise ? " with noise" : "");
}

class ExponentialDecay : public testing::TestWithParam<KnownDecay> {};

TEST_P(ExponentialDecay, MeasuresTheTimeConstantItWasMadeWith) {
    const KnownDecay c = GetParam();
    const auto fit = measureT20(exponentialDecay(c.rt60, c.rt60, c.noise), 1);
    ASSERT_TRUE(fit.has_value());
    EXPECT_NEAR(fit->rt60Seconds, c.rt60, c.rt60 * c.tolerance);
    EXPECT_NEAR(fit->slopeDbPerSecond, -60.0 / c.rt60, 60.0 / c.rt60 * c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(ShortToLong, ExponentialDecay,
                         testing::Values(KnownDecay{0.05, false, 0.001}, KnownDecay{0.4, false, 0.001},
                                         KnownDecay{3.0, false, 0.001}, KnownDecay{20.0, false, 0.001},
                                         KnownDecay{0.4, true, 0.03}, KnownDecay{3.0, true, 0.03}),
                         [](const testing::TestParamInfo<KnownDecay>& info) {
                             return std::to_string(static_cast<int>(info.param.rt60 * 1000)) + "ms" +
                                    (info.param.noise ? "Noise" : "Pure");
                         });

// One feedback comb's impulse response: echoes gain^k at every `delay`
// samples. Its energy falls 60 dB after 3 × delay / -log10(gain) samples,
// which is how the reverb's presets are reasoned about.
TEST(EnergyDecay, CombEchoTrainMatchesTheFeedbackFormula) {
    const int delay = 5020;
    const double gain = 0.81;
    const double expected = 3.0 * delay / -std::log10(gain) / kRate;
    std::vector<float> samples(static_cast<size_t>(expected * kRate));
    double echo = 0.5;
    for (size_t n = 0; n < samples.size(); n += delay, echo *= gain) samples[n] = static_cast<float>(echo);
    const auto fit = measureT20(samples, 1);
    ASSERT_TRUE(fit.has_value());
    EXPECT_NEAR(fit->rt60Seconds, expected, expected * 0.05);
}

TEST(EnergyDecay, ChannelsAddTheirEnergyFrameByFrame) {
    EXPECT_EQ(frameEnergy({0.5f, -0.5f, 1.0f, 0.0f, 0.0f, -2.0f}, 2), (std::vector<double>{0.5, 1.0, 4.0}));
}

TEST(EnergyDecay, CurveStartsAtZeroDbAndEndsInSilence) {
    const auto curve = schroederCurveDb({3.0, 1.0, 0.0});
    EXPECT_DOUBLE_EQ(curve[0], 0.0);
    EXPECT_DOUBLE_EQ(curve[1], 10.0 * std::log10(0.25));
    EXPECT_TRUE(std::isinf(curve[2]) && curve[2] < 0);
}

// A response cut off before it has fallen by 25 dB cannot be measured; a
// line through what is there would report a made-up figure.
TEST(EnergyDecay, NoEstimateWhenTheResponseIsCutShortOrSilent) {
    EXPECT_FALSE(measureT20(exponentialDecay(2.0, 0.5, false), 1).has_value());
    EXPECT_FALSE(measureT20(std::vector<float>(4800, 0.0f), 1).has_value());
    EXPECT_FALSE(measureT20({}, 2).has_value());
}

TEST(EnergyDecay, PeakIsTheLargestMagnitudeOfAnyChannelInDbfs) {
    EXPECT_NEAR(peakDbfs({0.1f, -0.5f, 0.25f}), -6.0206, 1e-4);
    EXPECT_DOUBLE_EQ(peakDbfs({0.0f, -1.0f}), 0.0);
    EXPECT_TRUE(std::isinf(peakDbfs({0.0f, 0.0f})));
}

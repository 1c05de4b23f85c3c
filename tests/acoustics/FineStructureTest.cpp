// The two measures of a tail's fine structure: its colour (how rough the
// spectrum is around its third-octave trend) and its movement (whether that
// roughness stays put from one stretch to the next).
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "acoustics/FineStructure.h"
#include "acoustics/TailColour.h"
#include "acoustics/TailMovement.h"
#include "tests/acoustics/SyntheticSignals.h"

namespace {

// The standard deviation of 10·log10 of an exponentially distributed
// power, which a bin of Gaussian noise's spectrum is: (10 / ln 10)·π/√6.
const double kNoiseColourDb = 10 / std::log(10.0) * std::acos(-1.0) / std::sqrt(6.0);

// A feedback-free comb, x[n] + x[n - d]: its power response 2 + 2·cos(θ)
// has a dB standard deviation of (10 / ln 10)·π/√3 over a period, which
// adds to the noise's own in quadrature, and a share
// (π²/3) / (π²/3 + π²/6) = 2/3 of that variance that every stretch shares.
const double kCombColourDb = 10 / std::log(10.0) * std::acos(-1.0) / std::sqrt(2.0);
const double kCombSharedShare = 2.0 / 3;

struct Rate {
    double sampleRate, rt60;
};

void PrintTo(const Rate& r, std::ostream* os) { *os << r.sampleRate << " Hz, RT60 " << r.rt60 << " s"; }

std::vector<float> decayingNoise(const Rate& r, double seconds, unsigned seed) {
    const size_t frames = static_cast<size_t>(seconds * r.sampleRate);
    return interleave({decaying(gaussianNoise(frames, seed), r.sampleRate, r.rt60),
                       decaying(gaussianNoise(frames, seed + 1), r.sampleRate, r.rt60)},
                      1000);
}

class NoiseTail : public testing::TestWithParam<Rate> {};

TEST_P(NoiseTail, ColourIsTheScatterOfNoise) {
    const Rate r = GetParam();
    const auto colour = tailColourDb(decayingNoise(r, 1.5, 1), 2, r.sampleRate, 0.2, 1.2);
    ASSERT_TRUE(colour);
    EXPECT_NEAR(*colour, kNoiseColourDb, 0.15);
}

TEST_P(NoiseTail, FineStructureOfOneStretchSaysNothingOfTheNext) {
    const Rate r = GetParam();
    const std::vector<float> tail = decayingNoise(r, 1.5, 3);
    const auto moved = fineStructureCorrelation(tail, 2, r.sampleRate, {0.3, 0.8}, {0.8, 1.3});
    ASSERT_TRUE(moved);
    EXPECT_NEAR(*moved, 0.0, 0.05);
    EXPECT_NEAR(*fineStructureCorrelation(tail, 2, r.sampleRate, {0.3, 0.8}, {0.3, 0.8}), 1.0, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Rates, NoiseTail,
                         testing::Values(Rate{44100, 2.5}, Rate{48000, 1}, Rate{48000, 10}, Rate{96000, 2.5}));

// Noise falling 6 dB per octave above 1 kHz, 34 dB over the range: the
// running mean follows the tilt, so it reads as white noise does, and the
// tilt that both stretches share is no fine structure.
TEST(FineStructure, FollowsTheSpectrumsTrend) {
    const double rate = 48000, pole = std::exp(-2 * std::acos(-1.0) * 1000 / rate);
    std::vector<double> tilted = gaussianNoise(static_cast<size_t>(1.5 * rate), 5);
    for (size_t n = 1; n < tilted.size(); ++n) tilted[n] = (1 - pole) * tilted[n] + pole * tilted[n - 1];
    const std::vector<float> tail = interleave({decaying(tilted, rate, 2)});
    const auto colour = tailColourDb(tail, 1, rate, 0.2, 1.2);
    ASSERT_TRUE(colour);
    EXPECT_NEAR(*colour, kNoiseColourDb, 0.15);
    const auto moved = fineStructureCorrelation(tail, 1, rate, {0.3, 0.8}, {0.8, 1.3});
    ASSERT_TRUE(moved);
    EXPECT_NEAR(*moved, 0.0, 0.05);
}

// Noise whose level steps down 40 dB at 2 kHz. Near the step the running
// mean ramps across it, so the residual there is the step less its share
// of each third-octave window, and that adds to the noise's scatter in
// quadrature; a wider or narrower mean gives another figure.
TEST(FineStructure, RunningMeanSpansAThirdOfAnOctave) {
    double stepSquares = 0;
    for (int f = 200; f <= 10000; ++f) {
        const int first = static_cast<int>(std::ceil(f / std::pow(2.0, 1.0 / 6)));
        const int last = static_cast<int>(std::floor(f * std::pow(2.0, 1.0 / 6)));
        double mean = 0;
        for (int g = first; g <= last; ++g) mean += g < 2000 ? 40 : 0;
        mean /= last - first + 1;
        stepSquares += std::pow((f < 2000 ? 40 : 0) - mean, 2);
    }
    const double expected = std::sqrt(kNoiseColourDb * kNoiseColourDb + stepSquares / 9801);

    const double rate = 48000;
    const size_t frames = static_cast<size_t>(1.5 * rate);
    std::vector<std::vector<double>> channels;
    for (unsigned c = 0; c < 2; ++c) {
        // Each part of unit power over its band: scaled to 1 and 10^-4 per hertz.
        const std::vector<double> low = bandNoise(frames, rate, 0, 2000, 21 + c);
        const std::vector<double> high = bandNoise(frames, rate, 2000, rate / 2, 31 + c);
        std::vector<double> stepped(frames);
        for (size_t n = 0; n < frames; ++n) stepped[n] = std::sqrt(2000.0) * low[n] + std::sqrt((rate / 2 - 2000) * 1e-4) * high[n];
        channels.push_back(decaying(stepped, rate, 2));
    }
    const auto colour = tailColourDb(interleave(channels), 2, rate, 0.2, 1.2);
    ASSERT_TRUE(colour);
    EXPECT_NEAR(*colour, expected, 0.1);
}

// Steady noise through x[n] + x[n - d], d 10 ms: a ring at every multiple
// of 100 Hz. The window's resolution and the running mean near 200 Hz fill
// in part of the comb's notches, so it reads a little under the ideal.
TEST(FineStructure, ACombRingsInEveryStretch) {
    for (double rate : {44100.0, 96000.0}) {
        const size_t delay = static_cast<size_t>(0.01 * rate), frames = static_cast<size_t>(1.5 * rate);
        const std::vector<double> x = gaussianNoise(frames + delay, 7);
        std::vector<double> combed(frames);
        for (size_t n = 0; n < frames; ++n) combed[n] = x[n + delay] + x[n];
        const std::vector<float> tail = interleave({combed});
        const auto colour = tailColourDb(tail, 1, rate, 0.2, 1.2);
        ASSERT_TRUE(colour);
        EXPECT_GT(*colour, kCombColourDb - 0.7) << rate;
        EXPECT_LT(*colour, kCombColourDb) << rate;
        const auto moved = fineStructureCorrelation(tail, 1, rate, {0.3, 0.8}, {0.8, 1.3});
        ASSERT_TRUE(moved);
        EXPECT_GT(*moved, kCombSharedShare - 0.1) << rate;
        EXPECT_LT(*moved, kCombSharedShare) << rate;
    }
}

TEST(FineStructure, OneValuePerHertzFrom200To10000) {
    const std::vector<double> noise = gaussianNoise(48000, 9);
    const auto residual = fineStructureDb(noise, 48000, 0, 24000);
    ASSERT_TRUE(residual);
    EXPECT_EQ(residual->size(), 9801u);
    EXPECT_FALSE(fineStructureDb(noise, 48000, 0, 48001));
    EXPECT_FALSE(fineStructureDb(noise, 22050, 0, 22050)) << "10 kHz's third octave reaches past half the rate";
    EXPECT_FALSE(fineStructureDb(noise, 48000.5, 0, 24000)) << "no whole-hertz bins";
    EXPECT_FALSE(fineStructureDb(std::vector<double>(48000), 48000, 0, 48000)) << "silence";
}

TEST(TailColour, NoFigureForAStretchOutsideTheResponse) {
    const Rate r{48000, 2};
    const std::vector<float> tail = decayingNoise(r, 1.0, 11);
    EXPECT_FALSE(tailColourDb(tail, 2, r.sampleRate, 0.2, 1.2));
    EXPECT_FALSE(fineStructureCorrelation(tail, 2, r.sampleRate, {0.3, 0.8}, {0.8, 1.3}));
    EXPECT_FALSE(tailColourDb(tail, 2, r.sampleRate, 0.5, 0.5));
}

}  // namespace

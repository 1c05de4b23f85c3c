#include "acoustics/EchoDensity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

std::vector<float> gaussianNoise(size_t frames, unsigned seed) {
    std::mt19937 generator(seed);
    std::normal_distribution<float> normal(0.0f, 0.1f);
    std::vector<float> samples(frames);
    for (float& x : samples) x = normal(generator);
    return samples;
}

TEST(EchoDensity, GaussianNoiseGivesAboutOne) {
    const EchoDensity density = measureEchoDensity(gaussianNoise(48000, 1), 1, 48000);
    EXPECT_NEAR(density.mean, 1.0, 0.03);
    EXPECT_GT(density.minimum, 0.8);
}

// One echo every 5 ms: a window of 20 ms holds four samples beyond its
// deviation out of 960.
TEST(EchoDensity, SparseEchoesGiveNearlyZero) {
    std::vector<float> samples(48000);
    for (size_t i = 0; i < samples.size(); i += 240) samples[i] = i % 480 == 0 ? 0.5f : -0.3f;
    const EchoDensity density = measureEchoDensity(samples, 1, 48000);
    EXPECT_NEAR(density.mean, 4.0 / 960 / std::erfc(1 / std::sqrt(2.0)), 1e-3);
}

// Noise on the left, echoes on the right, after half a second of silence
// that is not part of the response: windows of both channels are averaged.
TEST(EchoDensity, StartsAtTheFirstSoundAndAveragesTheChannels) {
    const std::vector<float> noise = gaussianNoise(48000, 2);
    std::vector<float> stereo(2 * (24000 + 48000));
    for (size_t i = 0; i < noise.size(); ++i) {
        stereo[2 * (24000 + i)] = noise[i];
        stereo[2 * (24000 + i) + 1] = i % 9600 == 0 ? 1.0f : 0.0f;
    }
    const EchoDensity density = measureEchoDensity(stereo, 2, 48000, 0.05, 0.45);
    EXPECT_NEAR(density.mean, 0.5, 0.03);
    EXPECT_EQ(density.minimum, 0.0) << "a window of silence has no deviation";
}

TEST(EchoDensity, ProfileHasOneValuePerWholeWindow) {
    EXPECT_EQ(echoDensityProfile(gaussianNoise(1000, 3), 300).size(), 3u);
    EXPECT_TRUE(echoDensityProfile(std::vector<float>(100), 300).empty());
    EXPECT_EQ(measureEchoDensity(std::vector<float>(2000), 2, 48000).mean, 0.0);
}

}  // namespace

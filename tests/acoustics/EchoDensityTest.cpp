#include "acoustics/EchoDensity.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "acoustics/SoundFile.h"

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

namespace {

struct ToolRun {
    int status;
    std::string output;
};

ToolRun runEchoDensity(const std::string& arguments) {
    const std::string command = std::string(ECHO_DENSITY_COMMAND) + " " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ToolRun run{0, ""};
    char line[256];
    while (std::fgets(line, sizeof line, pipe)) run.output += line;
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Noise from 0.2 s, one echo every 50 ms from 0.4 s: the default stretch
// (0.05 to 0.5 s after the first sound) holds the noise and one silent
// window, a later one only echoes.
TEST(EchoDensityTool, PrintsTheMeanAndTheSmallestWindow) {
    Sound sound{48000, 1, std::vector<float>(48000)};
    const std::vector<float> noise = gaussianNoise(9600, 4);
    std::copy(noise.begin(), noise.end(), sound.samples.begin() + 9600);
    for (size_t i = 19200; i < sound.samples.size(); i += 2400) sound.samples[i] = 0.5f;
    const std::string path = testing::TempDir() + "echo_density_input.wav";
    writeSound(path, sound);

    const ToolRun whole = runEchoDensity(path);
    EXPECT_EQ(whole.status, 0);
    double mean = -1, minimum = -1;
    EXPECT_EQ(std::sscanf(whole.output.c_str(), "echo_density_mean %lf\necho_density_min %lf", &mean, &minimum), 2)
        << whole.output;
    EXPECT_GT(mean, 0.2);
    EXPECT_LT(mean, 0.6);
    EXPECT_LT(minimum, 0.1);

    const ToolRun late = runEchoDensity(path + " 0.3 0.6");
    EXPECT_EQ(late.status, 0);
    EXPECT_EQ(std::sscanf(late.output.c_str(), "echo_density_mean %lf", &mean), 1);
    EXPECT_LT(mean, 0.1);

    EXPECT_EQ(runEchoDensity("").status, 1);
    EXPECT_EQ(runEchoDensity(testing::TempDir() + "no-such-file.wav").status, 1);
}

}  // namespace

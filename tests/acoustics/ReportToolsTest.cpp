// ir_report, pink_noise and steady_level on the command line, as the demo and
// a user run them.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "acoustics/PinkNoise.h"
#include "acoustics/SoundFile.h"
#include "tests/acoustics/SyntheticSignals.h"

namespace {

struct ToolRun {
    int status;
    std::map<std::string, std::string> values;  // "key value" lines of stdout
};

ToolRun run(const std::string& command) {
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    ToolRun result{};
    char line[256];
    while (std::fgets(line, sizeof line, pipe)) {
        std::istringstream fields(line);
        std::string key, value;
        fields >> key >> value;
        result.values[key] = value;
    }
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

double number(const ToolRun& r, const std::string& key) {
    const auto it = r.values.find(key);
    return it == r.values.end() || it->second == "-" ? NAN : std::atof(it->second.c_str());
}

// Two channels of independent Gaussian noise falling 60 dB in rt60
// seconds, after 0.3 s of silence, with a click 40 ms in on the left (before
// the other measures' windows) that holds 5 % of the whole energy; over a
// steady noise floor floorDb under the tail's start, if one is given.
std::string writeTail(const std::string& name, double rt60, double seconds, double floorDb = -INFINITY) {
    const double rate = 48000;
    const size_t frames = static_cast<size_t>(seconds * rate);
    std::vector<double> left = decaying(gaussianNoise(frames, 1), rate, rt60);
    std::vector<double> right = decaying(gaussianNoise(frames, 2), rate, rt60);
    double energy = 0;
    for (std::vector<double>* channel : {&left, &right}) {
        for (double& x : *channel) {
            x *= 0.1;
            energy += x * x;
        }
    }
    left[static_cast<size_t>(0.04 * rate)] = std::sqrt(energy * 0.05 / 0.95);
    const std::vector<double> floorLeft = gaussianNoise(frames, 3), floorRight = gaussianNoise(frames, 4);
    for (size_t n = 0; n < frames; ++n) {
        left[n] += 0.1 * std::pow(10.0, floorDb / 20) * floorLeft[n];
        right[n] += 0.1 * std::pow(10.0, floorDb / 20) * floorRight[n];
    }
    const std::string path = testing::TempDir() + name;
    writeSound(path, {48000, 2, interleave({left, right}, static_cast<size_t>(0.3 * rate))});
    return path;
}

TEST(IrReport, PrintsEveryMeasureOfANoiseTail) {
    const ToolRun r = run(std::string(IR_REPORT_COMMAND) + " " + writeTail("ir_report_long.wav", 2.5, 3));
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.values.at("sample_rate"), "48000");
    for (const char* band : {"125", "250", "500", "1000", "2000", "4000", "8000"}) {
        EXPECT_EQ(r.values.at(std::string("range_") + band), "T30") << band;
        EXPECT_NEAR(number(r, std::string("rt60_") + band + "_s"), 2.5, 0.25) << band;
    }
    EXPECT_NEAR(number(r, "rt60_mid_s"), 2.5, 0.1);
    EXPECT_NEAR(number(r, "echo_density"), 1.0, 0.05);
    EXPECT_NEAR(number(r, "colour_db"), 5.57, 0.2);
    EXPECT_NEAR(number(r, "flutter_db"), 0.2, 0.05);
    EXPECT_NEAR(number(r, "stereo_correlation"), 0.0, 0.03);
    EXPECT_NEAR(number(r, "fine_structure_correlation"), 0.0, 0.05);
    // The click, and the noise of the 1 ms around it: 1 - 10^(-6·0.001/2.5)
    // of the energy 40 ms into the decay, 0.4 %.
    EXPECT_NEAR(number(r, "slap_share"), 0.054, 0.002);
    EXPECT_NEAR(number(r, "slap_at_s"), 0.0395, 0.0006);
}

// A 1 s tail of 0.9 s: too short for colour over 0.2 to 1.2 s, so the
// figure shows the window followed the decay (0.1 to 0.5 s); too short for
// the movement's stretches, which give none.
TEST(IrReport, JudgesAShortTailOverWindowsOfItsLength) {
    const ToolRun r = run(std::string(IR_REPORT_COMMAND) + " " + writeTail("ir_report_short.wav", 1.0, 0.9));
    ASSERT_EQ(r.status, 0);
    EXPECT_NEAR(number(r, "colour_db"), 5.57, 0.3);
    EXPECT_NEAR(number(r, "flutter_db"), 0.2, 0.08);
    EXPECT_EQ(r.values.at("fine_structure_correlation"), "-");
}

// Over a floor 40 dB down the decay cannot be read to the end of the file;
// truncated at the floor, it gives T20.
TEST(IrReport, ReadsThroughANoiseFloorWhenAsked) {
    const std::string path = writeTail("ir_report_floor.wav", 1.0, 4, -40);
    EXPECT_EQ(run(std::string(IR_REPORT_COMMAND) + " " + path).values.at("range_1000"), "-");
    const ToolRun r = run(std::string(IR_REPORT_COMMAND) + " " + path + " --noise-floor");
    EXPECT_EQ(r.values.at("range_1000"), "T20");
    EXPECT_NEAR(number(r, "rt60_1000_s"), 1.0, 0.08);
}

TEST(IrReport, FailsOnBadArguments) {
    EXPECT_EQ(run(IR_REPORT_COMMAND).status, 1);
    EXPECT_EQ(run(std::string(IR_REPORT_COMMAND) + " " + testing::TempDir() + "no-such-file.wav").status, 1);
    EXPECT_EQ(run(std::string(IR_REPORT_COMMAND) + " " + writeTail("ir_report_args.wav", 1, 1) + " --floor").status, 1);
}

// The file holds what the library gives for the same seed, rate and level.
TEST(PinkNoiseTool, WritesTheLibrarysStereoNoise) {
    const std::string path = testing::TempDir() + "pink_noise.wav";
    ASSERT_EQ(run(std::string(PINK_NOISE_COMMAND) + " " + path + " 0.5 44100 9 -20").status, 0);
    const Sound sound = readSound(path);
    EXPECT_EQ(sound.sampleRate, 44100);
    EXPECT_EQ(sound.channels, 2);
    EXPECT_EQ(sound.samples, stereoPinkNoise(22050, 44100, 9, std::pow(10.0, -20.0 / 20)));
    EXPECT_EQ(run(std::string(PINK_NOISE_COMMAND) + " " + path).status, 1);
    EXPECT_EQ(run(std::string(PINK_NOISE_COMMAND) + " " + path + " 0").status, 1);
}

// Steady stretches of known power, alternating in sign: the signal silent
// for 0.5 s, then ±0.05 on both channels (-26.02 dB), then from 1 s ±0.2 on
// the left alone (a mean square over both channels of 0.02, -16.99 dB); the
// reference ±0.1 on both (-20 dB) throughout. Times count from the files'
// first frame, not from the first sound.
TEST(SteadyLevelTool, MeasuresEachWindowFromTheFilesStart) {
    const int rate = 48000;
    std::vector<double> left(2 * rate), right(2 * rate), reference(2 * rate);
    for (size_t n = 0; n < left.size(); ++n) {
        const double sign = n % 2 ? -1 : 1;
        const bool quiet = n >= size_t{rate / 2} && n < size_t{rate};
        left[n] = sign * (quiet ? 0.05 : n >= size_t{rate} ? 0.2 : 0);
        right[n] = sign * (quiet ? 0.05 : 0);
        reference[n] = sign * 0.1;
    }
    const std::string signalPath = testing::TempDir() + "steady_signal.wav";
    const std::string referencePath = testing::TempDir() + "steady_reference.wav";
    writeSound(signalPath, {rate, 2, interleave({left, right})});
    writeSound(referencePath, {rate, 2, interleave({reference, reference})});

    struct Window {
        const char* from;
        const char* to;
        double power, relative;  // NAN: no figure
    };
    const Window windows[] = {
        {"0.5", "1", -26.021, -6.021},
        {"1", "2", -16.990, 3.010},
        {"0.5", "1.5", 10 * std::log10(0.01125), 10 * std::log10(0.01125) + 20},
        {"0", "0.5", NAN, NAN},   // the signal silent
        {"1.5", "2.5", NAN, NAN}, // past the end
    };
    for (const Window& w : windows) {
        const ToolRun r = run(std::string(STEADY_LEVEL_COMMAND) + " " + signalPath + " " + referencePath + " " +
                              w.from + " " + w.to);
        const std::string at = std::string(w.from) + " to " + w.to + " s";
        ASSERT_EQ(r.status, 0) << at;
        for (const auto& [key, expected] : {std::pair{"power_db", w.power}, std::pair{"relative_power_db", w.relative}}) {
            if (std::isnan(expected)) {
                EXPECT_EQ(r.values.at(key), "-") << key << ", " << at;
            } else {
                EXPECT_NEAR(number(r, key), expected, 0.001) << key << ", " << at;
            }
        }
        if (std::string(w.to) != "2.5") {
            EXPECT_NEAR(number(r, "reference_power_db"), -20.0, 0.001) << at;
        }
    }
}

TEST(SteadyLevelTool, FailsOnBadArgumentsAndUnlikeFiles) {
    const std::string stereo = testing::TempDir() + "steady_stereo.wav";
    const std::string mono = testing::TempDir() + "steady_mono.wav";
    const std::string otherRate = testing::TempDir() + "steady_44100.wav";
    const std::vector<double> noise = gaussianNoise(48000, 7);
    writeSound(stereo, {48000, 2, interleave({noise, noise})});
    writeSound(mono, {48000, 1, interleave({noise})});
    writeSound(otherRate, {44100, 2, interleave({noise, noise})});
    const std::string tool = STEADY_LEVEL_COMMAND;
    EXPECT_EQ(run(tool + " " + stereo + " " + stereo + " 0 1").status, 0);
    for (const std::string& arguments :
         {stereo + " " + stereo + " 0", stereo + " " + stereo + " 0.5 0.5", stereo + " " + stereo + " -1 1",
          stereo + " " + stereo + " 0 1s", stereo + " " + mono + " 0 1", stereo + " " + otherRate + " 0 1",
          stereo + " " + testing::TempDir() + "no-such-file.wav 0 1"}) {
        EXPECT_EQ(run(tool + " " + arguments).status, 1) << arguments;
    }
}

}  // namespace

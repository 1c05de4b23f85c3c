#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "acoustics/SoundFile.h"

namespace {

struct MeterRun {
    int status;
    std::map<std::string, std::string> values;  // "key value" lines of stdout
};

MeterRun runDecayMeter(const std::string& arguments) {
    const std::string command = std::string(DECAY_METER_COMMAND) + " " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    MeterRun run{};
    char line[256];
    while (std::fgets(line, sizeof line, pipe)) {
        std::istringstream fields(line);
        std::string key, value;
        fields >> key >> value;
        run.values[key] = value;
    }
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Stereo, 48 kHz: after a quarter second of silence, both channels fall 60 dB
// in rt60 seconds from a peak of 0.5.
std::string writeDecay(const std::string& name, double rt60, double seconds) {
    Sound sound{48000, 2, std::vector<float>(2 * 12000, 0.0f)};
    const size_t frames = static_cast<size_t>(seconds * sound.sampleRate);
    for (size_t n = 0; n < frames; ++n) {
        const float x = static_cast<float>(0.5 * std::pow(10.0, -3.0 * static_cast<double>(n) / 48000 / rt60));
        sound.samples.push_back(x);
        sound.samples.push_back(-x);
    }
    const std::string path = testing::TempDir() + name;
    writeSound(path, sound);
    return path;
}

}  // namespace

TEST(DecayMeter, PrintsRt60AndPeakAndWritesPlottableCurves) {
    const std::string curves = testing::TempDir() + "decay_meter_curves.dat";
    const MeterRun run = runDecayMeter(writeDecay("decay_meter_full.wav", 1.5, 1.5) + " " + curves);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.values.at("sample_rate"), "48000");
    EXPECT_EQ(run.values.at("peak_dbfs"), "-6.02");
    EXPECT_EQ(run.values.at("rt60_s"), "1.500");

    // One row every 10 ms from the first sound, while a 50 ms window fits: time, level, decay curve and
    // fitted line, all numbers.
    std::ifstream in(curves);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line[0], '#');
    int rows = 0;
    double t = 0, level = 0, curve = 0, fit = 0;
    while (in >> t >> level >> curve >> fit) {
        EXPECT_NEAR(t, rows * 0.01, 1e-9);
        ++rows;
    }
    EXPECT_TRUE(in.eof());
    EXPECT_EQ(rows, 148);
    EXPECT_NEAR(fit, -60.0 * 1.47 / 1.5, 0.1);  // the line at the last row
}

TEST(DecayMeter, RefusesToGuessAboutACutShortResponse) {
    const MeterRun run = runDecayMeter(writeDecay("decay_meter_short.wav", 4.0, 1.0));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.values.at("rt60_s"), "-");
}

TEST(DecayMeter, FailsOnAFileItCannotRead) {
    EXPECT_EQ(runDecayMeter(testing::TempDir() + "no_such_file.wav").status, 1);
    EXPECT_EQ(runDecayMeter("").status, 1);
}

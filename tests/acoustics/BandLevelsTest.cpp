#include "acoustics/BandLevels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "acoustics/OctaveBand.h"
#include "tests/acoustics/SyntheticSignals.h"

namespace {

// Signals whose band levels are known without the octave filters, on two
// channels after some silence, over a stretch long enough that the noise's
// own scatter stays under a tenth of a decibel.
struct KnownSpectrum {
    const char* name;
    // Each band's level in dB before the mean is taken off; the signal of
    // two channels, `frames` long.
    std::vector<double> levels;
    std::vector<std::vector<double>> (*make)(double rate, size_t frames);
    double seconds;
    double tolerance;
};

std::vector<std::vector<double>> click(double, size_t frames) {
    std::vector<double> left(frames, 0.0), right(frames, 0.0);
    left[0] = 0.5;
    right[0] = -0.25;
    return {left, right};
}

std::vector<std::vector<double>> white(double, size_t frames) { return {gaussianNoise(frames, 3), gaussianNoise(frames, 4)}; }

// Over the middle half-octave of every band, Gaussian noise flat there and
// nothing elsewhere, of power proportional to the band's width times
// 10^(level / 10): so each band's mean density is its level, as far as its
// neighbours' noise, a quarter octave past its edges, stays out of it.
const double kSteps[] = {4, -3, 0, 2, -5, 1, 1};
std::vector<std::vector<double>> steps(double rate, size_t frames) {
    std::vector<std::vector<double>> channels(2, std::vector<double>(frames, 0.0));
    for (size_t b = 0; b < kOctaveCentresHz.size(); ++b) {
        const double centre = kOctaveCentresHz[b], quarter = std::pow(2.0, 0.25);
        const double gain = std::sqrt(centre / 1000 * std::pow(10.0, kSteps[b] / 10));
        for (unsigned c = 0; c < 2; ++c) {
            const std::vector<double> band = bandNoise(frames, rate, centre / quarter, centre * quarter, 11 * c + b);
            for (size_t n = 0; n < frames; ++n) channels[c][n] += gain * band[n];
        }
    }
    return channels;
}

const KnownSpectrum kSpectra[] = {
    {"Click", {0, 0, 0, 0, 0, 0, 0}, click, 0.1, 1e-9},
    {"WhiteNoise", {0, 0, 0, 0, 0, 0, 0}, white, 6, 0.2},
    {"HalfOctaveSteps", {std::begin(kSteps), std::end(kSteps)}, steps, 6, 0.2},
};

void PrintTo(const KnownSpectrum& s, std::ostream* os) { *os << s.name; }

class BandLevelsOfKnownSpectra : public testing::TestWithParam<std::tuple<KnownSpectrum, double>> {};

// A click and white noise read flat (a meter of band energies, not of
// densities, would read 3 dB more an octave up); stepped bands read their
// steps (a band that listened to the wrong octave would read a neighbour's).
TEST_P(BandLevelsOfKnownSpectra, ReadTheirLevelsAboutTheMean) {
    const auto [spectrum, rate] = GetParam();
    size_t frames = 1;  // a power of two is quick to make
    while (static_cast<double>(frames) < spectrum.seconds * rate) frames *= 2;
    const auto levels = octaveBandLevelsDb(interleave(spectrum.make(rate, frames), 1234), 2, rate, 0, spectrum.seconds);
    ASSERT_TRUE(levels);
    ASSERT_EQ(levels->size(), kOctaveCentresHz.size());
    double mean = 0;
    for (double level : spectrum.levels) mean += level / static_cast<double>(spectrum.levels.size());
    for (size_t b = 0; b < levels->size(); ++b) {
        EXPECT_EQ((*levels)[b].centreHz, kOctaveCentresHz[b]);
        EXPECT_NEAR((*levels)[b].db, spectrum.levels[b] - mean, spectrum.tolerance) << kOctaveCentresHz[b] << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P(Spectra, BandLevelsOfKnownSpectra,
                         testing::Combine(testing::ValuesIn(kSpectra), testing::Values(44100, 48000, 96000)),
                         [](const testing::TestParamInfo<std::tuple<KnownSpectrum, double>>& info) {
                             return std::string(std::get<0>(info.param).name) + "At" +
                                    std::to_string(static_cast<int>(std::get<1>(info.param)));
                         });

// The stretch counts from the first sound and stops at its end: the same
// 100 ms of noise read the same after any silence, whatever follows them
// and whatever comes before a later start.
TEST(BandLevels, ReadOnlyTheirStretch) {
    const double rate = 48000;
    const size_t stretch = 4800;
    std::vector<double> noise = gaussianNoise(stretch, 9);
    const auto alone = octaveBandLevelsDb(interleave({noise}), 1, rate, 0, 0.1);
    ASSERT_TRUE(alone);
    std::vector<double> followed = noise;
    for (size_t n = 0; n < stretch; ++n) followed.push_back(30 * std::sin(0.016 * static_cast<double>(n)));
    std::vector<double> preceded(2400, 0.0);
    for (size_t n = 0; n < 1200; ++n) preceded[n] = 30 * std::sin(0.016 * static_cast<double>(n)) + 1;
    preceded.insert(preceded.end(), noise.begin(), noise.end());
    const auto after = octaveBandLevelsDb(interleave({followed}, 5000), 1, rate, 0, 0.1);
    const auto later = octaveBandLevelsDb(interleave({preceded}, 77), 1, rate, 0.05, 0.15);
    ASSERT_TRUE(after && later);
    for (size_t b = 0; b < alone->size(); ++b) {
        EXPECT_NEAR((*after)[b].db, (*alone)[b].db, 1e-9) << (*alone)[b].centreHz << " Hz";
        EXPECT_NEAR((*later)[b].db, (*alone)[b].db, 1e-9) << (*alone)[b].centreHz << " Hz";
    }
}

TEST(BandLevels, GiveNoneWithoutAWholeStretchOfSound) {
    const std::vector<double> noise = gaussianNoise(4800, 2);
    EXPECT_FALSE(octaveBandLevelsDb(interleave({noise}), 1, 48000, 0, 0.11)) << "past the end";
    EXPECT_FALSE(octaveBandLevelsDb(interleave({std::vector<double>(9600)}), 1, 48000, 0, 0.1)) << "silence";
    std::vector<double> late(9600, 0.0);
    late[100] = 1;
    EXPECT_FALSE(octaveBandLevelsDb(interleave({late}), 1, 48000, 0.05, 0.1)) << "silent stretch";
    EXPECT_FALSE(octaveBandLevelsDb(interleave({noise}), 1, 48000, 0.05, 0.05)) << "empty";
}

}  // namespace

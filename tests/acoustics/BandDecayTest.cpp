#include "acoustics/BandDecay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <ostream>

#include "acoustics/OctaveBand.h"
#include "tests/acoustics/SyntheticSignals.h"

namespace {

// A tail whose octave bands each decay at their own rate: over the middle
// half-octave of every band, independent Gaussian noise, flat there and
// nothing elsewhere, decaying by the band's RT60. The quarter-octave gaps
// keep each band's energy to itself (as far as its filter's skirts allow),
// so the figure each band should read is known.
std::vector<double> tailByBand(const std::vector<double>& rt60, double sampleRate, unsigned seed) {
    // At least 2.7 s, for T30 of a 2 s decay; a power of two is quick to make.
    size_t frames = 1;
    while (static_cast<double>(frames) < 2.7 * sampleRate) frames *= 2;
    std::vector<double> tail(frames, 0.0);
    for (size_t b = 0; b < rt60.size(); ++b) {
        const double centre = kOctaveCentresHz[b], quarterOctave = std::pow(2.0, 0.25);
        const std::vector<double> band = decaying(
            bandNoise(frames, sampleRate, centre / quarterOctave, centre * quarterOctave, seed + 17 * unsigned(b)),
            sampleRate, rt60[b]);
        for (size_t n = 0; n < frames; ++n) tail[n] += 0.1 * band[n];
    }
    return tail;
}

// Broadband Gaussian noise on two channels, falling 60 dB per second, over a
// steady noise floor floorDb under its start (none at -infinity).
std::vector<float> whiteDecay(double sampleRate, double seconds, double floorDb) {
    const size_t frames = static_cast<size_t>(seconds * sampleRate);
    std::vector<std::vector<double>> channels;
    for (unsigned c = 0; c < 2; ++c) {
        std::vector<double> tail = decaying(gaussianNoise(frames, 5 + c), sampleRate, 1.0);
        const std::vector<double> floor = gaussianNoise(frames, 7 + c);
        const double gain = std::pow(10.0, floorDb / 20);
        for (size_t n = 0; n < frames; ++n) tail[n] += gain * floor[n];
        channels.push_back(tail);
    }
    return interleave(channels);
}

struct BandPattern {
    double sampleRate;
    std::vector<double> rt60;
};

void PrintTo(const BandPattern& p, std::ostream* os) { *os << p.sampleRate << " Hz, 125 Hz band " << p.rt60[0] << " s"; }

class BandDecayByBand : public testing::TestWithParam<BandPattern> {};

// Neighbours that decay twice as fast or twice as slow: a band that
// listened to the wrong octave, or to two, would read far off.
TEST_P(BandDecayByBand, EachBandReadsItsOwnDecay) {
    const BandPattern p = GetParam();
    const std::vector<float> response =
        interleave({tailByBand(p.rt60, p.sampleRate, 1), tailByBand(p.rt60, p.sampleRate, 2)}, 4000);
    const std::vector<BandDecay> bands = measureBandDecays(response, 2, p.sampleRate);
    ASSERT_EQ(bands.size(), kOctaveCentresHz.size());
    for (size_t b = 0; b < bands.size(); ++b) {
        EXPECT_EQ(bands[b].centreHz, kOctaveCentresHz[b]);
        EXPECT_EQ(bands[b].range, DecayRange::T30) << bands[b].centreHz << " Hz";
        ASSERT_TRUE(bands[b].fit) << bands[b].centreHz << " Hz";
        EXPECT_NEAR(bands[b].fit->rt60Seconds / p.rt60[b], 1.0, 0.1) << bands[b].centreHz << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P(Patterns, BandDecayByBand,
                         testing::Values(BandPattern{44100, {1, 2, 1, 2, 1, 2, 1}},
                                         BandPattern{48000, {2, 1, 2, 1, 2, 1, 2}},
                                         BandPattern{96000, {1, 2, 1, 2, 1, 2, 1}}));

struct ResponseLength {
    double seconds;
    DecayRange expected;
};

void PrintTo(const ResponseLength& c, std::ostream* os) { *os << c.seconds << " s"; }

class BandDecayRange : public testing::TestWithParam<ResponseLength> {};

// A 1 s decay cut off at -54, -42 and -27 dB: enough for T30, for T20 only,
// or for neither, once the energy lost after the end must stay 10 dB under
// the bottom of the range.
TEST_P(BandDecayRange, UsesT30WhereTheResponseAllowsElseT20) {
    const ResponseLength c = GetParam();
    for (ResponseEnd end : {ResponseEnd::EndOfResponse, ResponseEnd::NoiseFloor}) {
        for (const BandDecay& band : measureBandDecays(whiteDecay(48000, c.seconds, -INFINITY), 2, 48000, end)) {
            EXPECT_EQ(band.range, c.expected) << band.centreHz << " Hz";
            ASSERT_EQ(band.fit.has_value(), c.expected != DecayRange::None);
            if (band.fit) {
                EXPECT_NEAR(band.fit->rt60Seconds, 1.0, 0.06) << band.centreHz << " Hz";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, BandDecayRange,
                         testing::Values(ResponseLength{0.9, DecayRange::T30}, ResponseLength{0.7, DecayRange::T20},
                                         ResponseLength{0.45, DecayRange::None}));

double meanRt60(const std::vector<BandDecay>& bands) {
    return std::accumulate(bands.begin(), bands.end(), 0.0,
                           [](double sum, const BandDecay& b) { return sum + b.fit->rt60Seconds; }) /
           static_cast<double>(bands.size());
}

struct Floor {
    double db;
    DecayRange expected;
};

void PrintTo(const Floor& c, std::ostream* os) { *os << "floor " << c.db << " dB"; }

class BandDecayNoiseFloor : public testing::TestWithParam<Floor> {};

// The floor truncated away: the same decay over floors 70 to 25 dB under
// its start, 4 s long, read as if the floor were not there while the
// dynamic range allows T30 (45 dB) or T20 (35 dB).
TEST_P(BandDecayNoiseFloor, TruncatesWhereTheDecayMeetsTheFloor) {
    const Floor c = GetParam();
    const std::vector<BandDecay> bands = measureBandDecays(whiteDecay(48000, 4, c.db), 2, 48000, ResponseEnd::NoiseFloor);
    for (const BandDecay& band : bands) {
        EXPECT_EQ(band.range, c.expected) << band.centreHz << " Hz";
        ASSERT_EQ(band.fit.has_value(), c.expected != DecayRange::None);
        if (band.fit) {
            EXPECT_NEAR(band.fit->rt60Seconds, 1.0, 0.08) << band.centreHz << " Hz";
        }
    }
    if (c.expected != DecayRange::None) {
        EXPECT_NEAR(meanRt60(bands), 1.0, 0.03);
    }
}

INSTANTIATE_TEST_SUITE_P(Floors, BandDecayNoiseFloor,
                         testing::Values(Floor{-70, DecayRange::T30}, Floor{-55, DecayRange::T30},
                                         Floor{-40, DecayRange::T20}, Floor{-25, DecayRange::None}));

// What the truncation is for: integrated to the end, a floor 55 dB down
// lengthens every band's reading.
TEST(BandDecay, AFloorLeftInLengthensTheDecay) {
    const std::vector<BandDecay> bands = measureBandDecays(whiteDecay(48000, 4, -55), 2, 48000);
    for (const BandDecay& band : bands) ASSERT_TRUE(band.fit) << band.centreHz << " Hz";
    EXPECT_GT(meanRt60(bands), 1.04);
}

TEST(BandDecay, LeavesOutBandsAboveHalfTheRate) {
    const std::vector<BandDecay> bands = measureBandDecays(whiteDecay(22050, 1, -INFINITY), 2, 22050);
    ASSERT_EQ(bands.size(), 6u);
    EXPECT_EQ(bands.back().centreHz, 4000);
    EXPECT_TRUE(measureBandDecays(std::vector<float>(2000, 0.0f), 2, 48000)[0].range == DecayRange::None);
}

}  // namespace

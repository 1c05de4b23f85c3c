// What Duskhaven Hall must measure on its wet impulse responses (Dry -60,
// Wet 0 dB) at 44.1, 48 and 96 kHz, with the project's meters: the decay by
// frequency, the colour, flutter, density and movement of the tail, its
// stereo decorrelation and the absence of slap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "acoustics/BandDecay.h"
#include "acoustics/EchoDensity.h"
#include "acoustics/Flutter.h"
#include "acoustics/SlapShare.h"
#include "acoustics/StereoCorrelation.h"
#include "acoustics/TailColour.h"
#include "acoustics/TailMovement.h"
#include "tests/hall/HallHarness.h"

namespace {

using H = DuskhavenHall;
constexpr int kRates[] = {44100, 48000, 96000};

double meanLineSeconds(int rate, const std::vector<HallSetting>& settings) {
    auto hall = preparedHall(rate, settings);
    double mean = 0;
    for (int i = 0; i < hall::kLines; ++i) mean += hall->lineLength(i) / hall::kLines;
    return mean / rate;
}

// ---- Decay by frequency -----------------------------------------------------

struct Curve {
    const char* name;
    float decay, low, lowCrossover, high, highCrossover, size;
};

// A covering table, not the product: each row moves several things at once.
constexpr Curve kCurves[] = {
    {"Defaults", 2.5f, 1.2f, 250, 0.5f, 4000, 25},
    {"ShortDarkSmall", 1, 0.6f, 250, 0.3f, 4000, 10},
    {"LongBoomyLarge", 5, 1.5f, 250, 1, 4000, 50},
    {"CrossoversInward", 2.5f, 0.6f, 500, 1, 2000, 25},
    {"CrossoversOutward", 1, 1.5f, 100, 0.3f, 8000, 50},
    {"LongDarkSmall", 5, 0.6f, 300, 0.3f, 3000, 10},
    {"BoomyDarkLarge", 2.5f, 1.5f, 150, 0.3f, 6000, 50},
};

void PrintTo(const Curve& c, std::ostream* os) { *os << c.name; }

class HallDecayByFrequency : public FlushToZero, public testing::WithParamInterface<std::tuple<Curve, int>> {};

// Every octave band at least an octave from both crossovers, whose RT60 is
// at least ten times the mean line length, decays in its region's time
// within 10 %.
TEST_P(HallDecayByFrequency, EveryBandClearOfTheCrossoversHasItsRegionsTime) {
    const auto [curve, rate] = GetParam();
    const std::vector<HallSetting> settings = {
        {&H::earlyDb, -60},         {&H::decayTime, curve.decay},     {&H::lowDecay, curve.low},
        {&H::lowCrossover, curve.lowCrossover}, {&H::highDecay, curve.high}, {&H::highCrossover, curve.highCrossover},
        {&H::size, curve.size}};
    const double longest = curve.decay * std::max({1.0f, curve.low, curve.high});
    const Stereo response = wetImpulseResponse(rate, settings, 1.2 * longest + 0.5);
    const double shortestMeasurable = 10 * meanLineSeconds(rate, settings);
    int checked = 0;
    for (const BandDecay& band : measureBandDecays(interleaved(response), 2, rate)) {
        const double f = band.centreHz;
        const bool clearOfLow = f <= curve.lowCrossover / 2 || f >= 2 * curve.lowCrossover;
        const bool clearOfHigh = f <= curve.highCrossover / 2 || f >= 2 * curve.highCrossover;
        if (!clearOfLow || !clearOfHigh) continue;
        const double expected = curve.decay * (f < curve.lowCrossover ? curve.low : f > curve.highCrossover ? curve.high : 1);
        if (expected < shortestMeasurable) continue;
        ASSERT_TRUE(band.fit.has_value()) << f << " Hz";
        EXPECT_NEAR(band.fit->rt60Seconds / expected, 1.0, 0.10)
            << f << " Hz: " << band.fit->rt60Seconds << " s (" << decayRangeName(band.range) << "), set " << expected;
        ++checked;
    }
    EXPECT_GE(checked, 3);
}

INSTANTIATE_TEST_SUITE_P(Curves, HallDecayByFrequency, testing::Combine(testing::ValuesIn(kCurves), testing::ValuesIn(kRates)),
                         [](const testing::TestParamInfo<std::tuple<Curve, int>>& info) {
                             return std::string(std::get<0>(info.param).name) + "At" +
                                    std::to_string(std::get<1>(info.param));
                         });

// ---- The tail at the defaults --------------------------------------------

class HallTailAtDefaults : public FlushToZero, public testing::WithParamInterface<int> {};

TEST_P(HallTailAtDefaults, IsSmoothDenseAndMoving) {
    const int rate = GetParam();
    const std::vector<float> ir = interleaved(wetImpulseResponse(rate, {}, 2.0));
    const auto colour = tailColourDb(ir, 2, rate, 0.2, 1.2);
    const auto flutter = flutterDb(ir, 2, rate, 0.1, 1.5);
    const EchoDensity density = measureEchoDensity(ir, 2, rate);
    const auto movement = fineStructureCorrelation(ir, 2, rate, {0.3, 0.8}, {0.8, 1.3});
    ASSERT_TRUE(colour && flutter && movement);
    EXPECT_LE(*colour, 6.0) << "decaying noise gives 5.6";
    EXPECT_LE(*flutter, 1.0);
    EXPECT_GE(density.mean, 0.95);
    EXPECT_LE(*movement, 0.10);
}

// An impulse on both sides and on the left alone: the two outputs are
// decorrelated over 0.1 to 1 s.
TEST_P(HallTailAtDefaults, IsDecorrelated) {
    const int rate = GetParam();
    for (bool leftOnly : {false, true}) {
        const auto correlation = stereoCorrelation(interleaved(wetImpulseResponse(rate, {}, 1.2, leftOnly)), 2, rate,
                                                   0.1, 1.0);
        ASSERT_TRUE(correlation.has_value());
        EXPECT_LE(std::fabs(*correlation), 0.05) << (leftOnly ? "left alone" : "both sides");
    }
}

// Modulation 0 makes it ring: the fine structure stands still, and the
// measure sees it.
TEST_P(HallTailAtDefaults, StandsStillWithoutModulation) {
    const int rate = GetParam();
    const auto movement = fineStructureCorrelation(
        interleaved(wetImpulseResponse(rate, {{&H::modulationPercent, 0}}, 1.4)), 2, rate, {0.3, 0.8}, {0.8, 1.3});
    ASSERT_TRUE(movement.has_value());
    EXPECT_GT(*movement, 0.3);
}

INSTANTIATE_TEST_SUITE_P(Rates, HallTailAtDefaults, testing::ValuesIn(kRates));

// ---- Every preset ---------------------------------------------------------

class HallPresetTail : public FlushToZero, public testing::WithParamInterface<std::tuple<HallPreset, int>> {};

// Colour within 6.5 dB (over 0.2 to 1.2 s, or 0.1 to 0.5 RT60 below 2 s),
// no flutter, density 0.9 where Diffusion is 50 % or more, and no 1 ms
// holding over 10 % of the response, early reflections included.
TEST_P(HallPresetTail, IsSmoothDenseAndFreeOfSlap) {
    const auto [preset, rate] = GetParam();
    const double t = preset.decayTime;
    const double longest = t * std::max({1.0f, preset.lowDecay, preset.highDecay});
    const std::vector<float> ir =
        interleaved(wetImpulseResponse(rate, presetSettings(preset), std::max(2.0, 1.5 * longest + 0.3)));
    const auto colour = t >= 2 ? tailColourDb(ir, 2, rate, 0.2, 1.2) : tailColourDb(ir, 2, rate, 0.1 * t, 0.5 * t);
    const auto flutter = flutterDb(ir, 2, rate, 0.1, std::min(0.6 * t, 1.5));
    const auto slap = largestWindowShare(ir, 2, rate);
    ASSERT_TRUE(colour && flutter && slap);
    EXPECT_LE(*colour, 6.5);
    EXPECT_LE(*flutter, 1.0);
    EXPECT_LE(slap->share, 0.10) << "at " << slap->startSecondsAfterSound << " s";
    if (preset.diffusion >= 50) {
        EXPECT_GE(measureEchoDensity(ir, 2, rate).mean, 0.9);
    }
}

// The defaults, for slap.
TEST(HallSlap, NoMillisecondHoldsATenthAtTheDefaults) {
    for (int rate : kRates) {
        const auto slap = largestWindowShare(interleaved(wetImpulseResponse(rate, {}, 4.0)), 2, rate);
        ASSERT_TRUE(slap.has_value());
        EXPECT_LE(slap->share, 0.10) << rate;
    }
}

std::string presetName(const testing::TestParamInfo<std::tuple<HallPreset, int>>& info) {
    std::string name = std::get<0>(info.param).label;
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    return name + "At" + std::to_string(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Presets, HallPresetTail,
                         testing::Combine(testing::ValuesIn(kHallPresets), testing::ValuesIn(kRates)), presetName);

}  // namespace

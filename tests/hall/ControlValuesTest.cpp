// Control values outside the declared ranges act as the nearest end of the
// range, and a non-number as the default, so nothing a host writes can put a
// non-number into the reverb's state.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/hall/HallHarness.h"

namespace {

// Feeds the same noise to two halls, one given an out-of-range or non-finite control value and the
// other the value it should act as, and requires their outputs to match to the bit. A case names
// the control and both values; the test turns it into two change lists that differ in that value
// alone, and runHall applies them at the same frames. A last pass over the output checks that it
// stayed finite.
struct Case {
    const char* name;
    HallControl control;
    float written, actsAs;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class HallControlValues : public FlushToZero, public testing::WithParamInterface<Case> {};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Noise fills the first third and silence the rest: of 30000 frames, 10000 carry input, so the
// changes at 10007 and 15000 act on the tail alone.
Stereo noiseThenSilence(size_t frames) {
    Stereo signal = silentStereo(frames);
    uint32_t state = 3;
    for (size_t i = 0; i < frames / 3; ++i) {
        state = state * 1664525u + 1013904223u;
        // The signed state spans ±2^31, so the scale of 2^-33 keeps samples within ±0.25.
        signal.left[i] = static_cast<float>(static_cast<int32_t>(state)) * 0x1p-33f;
        signal.right[i] = -signal.left[i];
    }
    return signal;
}

TEST_P(HallControlValues, ActAsTheClampedValueOrTheDefault) {
    const Case c = GetParam();
    const Stereo in = noiseThenSilence(30000);
    // Written before the first block, and again after a block, where the
    // change glides.
    const std::vector<HallChange> strange = {{0, {{c.control, c.written}}}, {10007, {{c.control, 0.5f}}},
                                             {15000, {{c.control, c.written}}}};
    // Equal frames in both lists make runHall cut its blocks at the same places, leaving the
    // control's value as the sole difference.
    const std::vector<HallChange> plain = {{0, {{c.control, c.actsAs}}}, {10007, {{c.control, 0.5f}}},
                                           {15000, {{c.control, c.actsAs}}}};
    // wetOnly's settings are written first, so for the Dry and Wet cases the change at frame 0
    // replaces them before any block runs.
    auto a = preparedHall(48000, wetOnly());
    auto b = preparedHall(48000, wetOnly());
    const Stereo expected = runHall(*b, in, 512, plain);
    const Stereo actual = runHall(*a, in, 512, strange);
    EXPECT_TRUE(sameBits(expected, actual));
    // Equal bits alone would also accept two outputs holding the same non-number. ASSERT stops at
    // the first bad sample rather than reporting thousands.
    for (size_t i = 0; i < actual.size(); ++i) {
        ASSERT_TRUE(std::isfinite(actual.left[i]) && std::isfinite(actual.right[i])) << "sample " << i;
    }
}

using H = DuskhavenHall;
// NaN rows expect the control's default, the others the nearer end: Wet gives -12 for NaN but 6
// for infinity. Freeze and Enabled act as switches, where 0.001 already counts as 1. Names become
// test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Controls, HallControlValues,
    testing::Values(Case{"DryNaN", &H::dryDb, kNaN, 0}, Case{"DryLoud", &H::dryDb, 40, 0},
                    Case{"WetNaN", &H::wetDb, kNaN, -12}, Case{"WetInfinite", &H::wetDb, kInf, 6},
                    Case{"WetBelowOff", &H::wetDb, -200, -60}, Case{"EarlyNaN", &H::earlyDb, kNaN, -6},
                    Case{"EarlyLoud", &H::earlyDb, 12, 0}, Case{"PreDelayHuge", &H::preDelayMs, 1e30f, 200},
                    Case{"PreDelayNegative", &H::preDelayMs, -5, 0}, Case{"SizeNaN", &H::size, kNaN, 25},
                    Case{"SizeHuge", &H::size, 1e9f, 60}, Case{"SizeMinusInfinite", &H::size, -kInf, 5},
                    Case{"DecayNaN", &H::decayTime, kNaN, 2.5f}, Case{"DecayInfinite", &H::decayTime, kInf, 30},
                    Case{"DecayNegative", &H::decayTime, -1e30f, 0.2f}, Case{"LowDecayZero", &H::lowDecay, 0, 0.5f},
                    Case{"LowDecayNaN", &H::lowDecay, kNaN, 1.2f},
                    Case{"LowCrossoverHuge", &H::lowCrossover, 1e7f, 1000},
                    Case{"HighDecayNegative", &H::highDecay, -1, 0.1f},
                    Case{"HighCrossoverZero", &H::highCrossover, 0, 1000},
                    Case{"HighCrossoverNaN", &H::highCrossover, kNaN, 4000},
                    Case{"DiffusionBeyond", &H::diffusionPercent, 250, 100},
                    Case{"ModulationNaN", &H::modulationPercent, kNaN, 30},
                    Case{"ModulationBeyond", &H::modulationPercent, 1e6f, 100},
                    Case{"WidthNegative", &H::widthPercent, -kInf, 0}, Case{"LowCutZero", &H::lowCut, 0, 10},
                    Case{"HighCutHuge", &H::highCut, 1e9f, 20000}, Case{"FreezeNaN", &H::freeze, kNaN, 0},
                    Case{"FreezeAnyPositive", &H::freeze, 0.001f, 1}, Case{"EnabledNaN", &H::enabled, kNaN, 1},
                    Case{"EnabledNegative", &H::enabled, -3, 0},
                    Case{"EnabledAnyPositive", &H::enabled, 0.001f, 1}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace

// Control values outside the declared ranges act as the nearest end of the
// range, and a non-number as the default, so nothing a host writes can put a
// non-number into the reverb's state.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/mix/MixHarness.h"
#include "tests/support/FlushToZeroFixture.h"
#include "tests/support/SameBits.h"
#include "tests/support/WhiteNoise.h"

namespace {

// One row of the table: `written` is what the host puts into `control`, `actsAs` the value that
// must give the same output bits. The pointer to member lets one test body cover every control.
struct Case {
    const char* name;
    MixControl control;
    float written, actsAs;
};

// The fixture already brings gtest's Test base, so the parameter comes through WithParamInterface;
// TestWithParam would add a second one.
class ControlValues : public FlushToZero, public testing::WithParamInterface<Case> {};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Noise fills the first third and silence the rest: of 30000 frames, 0 to 9999 sound, so the
// changes at 10007 and 15000 act on the reverb's tail alone. The right channel is the left one
// negated.
Stereo noiseThenSilence(size_t frames) {
    Stereo signal = silentStereo(frames);
    WhiteNoise noise(3, 0.25f);
    for (size_t i = 0; i < frames / 3; ++i) {
        signal.left[i] = noise.next();
        signal.right[i] = -signal.left[i];
    }
    return signal;
}

TEST_P(ControlValues, ActAsTheClampedValueOrTheDefault) {
    const Case c = GetParam();
    const Stereo in = noiseThenSilence(30000);
    // Written once before the first block, and again after a block, where
    // the change glides.
    const std::vector<ControlChange> strange = {{0, {{c.control, c.written}}}, {10007, {{c.control, 0.5f}}},
                                                {15000, {{c.control, c.written}}}};
    // The same schedule with the equivalent value. The 0.5 between the two writes goes to both
    // runs, so it need not lie within a control's range: Size takes it as 15, its lower end.
    const std::vector<ControlChange> plain = {{0, {{c.control, c.actsAs}}}, {10007, {{c.control, 0.5f}}},
                                              {15000, {{c.control, c.actsAs}}}};
    // Each run needs an instance of its own, since the tail and the glides of one would carry over
    // into the other.
    auto a = preparedMix(48000);
    auto b = preparedMix(48000);
    const Stereo expected = runMix(*b, in, 512, plain);
    const Stereo actual = runMix(*a, in, 512, strange);
    EXPECT_TRUE(sameBits(expected, actual));
    // Two runs could agree on the same non-number, so finiteness is checked apart from equality.
    // The assertion stops at the first bad sample instead of reporting each one after it.
    for (size_t i = 0; i < actual.size(); ++i) {
        ASSERT_TRUE(std::isfinite(actual.left[i]) && std::isfinite(actual.right[i])) << "sample " << i;
    }
}

// Numeric controls clamp to the nearer end, so a Wet of -200 acts as -60, while a NaN gives the
// default, -12. The two toggles act as 1 for anything above zero, even 0.001; their NaN rows
// differ because Freeze defaults to 0 and Enabled to 1.
INSTANTIATE_TEST_SUITE_P(
    Controls, ControlValues,
    testing::Values(Case{"DecayNaN", &DuskhavenMix::decayTime, kNaN, 2.5f},
                    Case{"DecayInfinite", &DuskhavenMix::decayTime, kInf, 60},
                    Case{"DecayNegative", &DuskhavenMix::decayTime, -1e30f, 0.2f},
                    Case{"SizeNaN", &DuskhavenMix::size, kNaN, 80},
                    Case{"SizeHuge", &DuskhavenMix::size, 1e9f, 320},
                    Case{"SizeMinusInfinite", &DuskhavenMix::size, -kInf, 15},
                    Case{"PreDelayNaN", &DuskhavenMix::preDelayMs, kNaN, 10},
                    Case{"PreDelayHuge", &DuskhavenMix::preDelayMs, 1e30f, 200},
                    Case{"PreDelayNegative", &DuskhavenMix::preDelayMs, -5, 0},
                    Case{"DiffusionNaN", &DuskhavenMix::diffusionPercent, kNaN, 70},
                    Case{"DiffusionBeyond", &DuskhavenMix::diffusionPercent, 250, 100},
                    Case{"CrossFeedNaN", &DuskhavenMix::crossFeedPercent, kNaN, 30},
                    Case{"CrossFeedNegative", &DuskhavenMix::crossFeedPercent, -kInf, 0},
                    Case{"DryNaN", &DuskhavenMix::dryDb, kNaN, 0},
                    Case{"DryLoud", &DuskhavenMix::dryDb, 40, 0},
                    Case{"WetNaN", &DuskhavenMix::wetDb, kNaN, -12},
                    Case{"WetInfinite", &DuskhavenMix::wetDb, kInf, 6},
                    Case{"WetBelowOff", &DuskhavenMix::wetDb, -200, -60},
                    Case{"FreezeNaN", &DuskhavenMix::freeze, kNaN, 0},
                    Case{"FreezeAnyPositive", &DuskhavenMix::freeze, 0.001f, 1},
                    Case{"EnabledNaN", &DuskhavenMix::enabled, kNaN, 1},
                    Case{"EnabledAnyPositive", &DuskhavenMix::enabled, 0.001f, 1},
                    Case{"EnabledNegative", &DuskhavenMix::enabled, -3, 0}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace

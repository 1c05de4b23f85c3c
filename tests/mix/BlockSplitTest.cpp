// Where the host splits its blocks changes no output bit, through every kind
// of control change: each glide, fade and mute moves per sample, and the
// engine's own controls change only at fixed frames.
#include <gtest/gtest.h>

#include "tests/mix/MixHarness.h"
#include "tests/support/FlushToZeroFixture.h"
#include "tests/support/SameBits.h"
#include "tests/support/WhiteNoise.h"

namespace {

class BlockSplit : public FlushToZero {};

Stereo programme(int rate) {
    Stereo signal = sine(static_cast<size_t>(1.6 * rate), 330, rate, 0.3f);
    WhiteNoise noise(11, 0.5f);
    for (size_t i = rate / 10; i < static_cast<size_t>(rate) / 5; ++i) {
        signal.left[i] += noise.next();
    }
    return signal;
}

// Changes at frames that are no multiple of 64, some of them mid-glide.
std::vector<ControlChange> automation() {
    return {
        {1000, {{&DuskhavenMix::size, 200}, {&DuskhavenMix::decayTime, 8}}},
        {5003, {{&DuskhavenMix::preDelayMs, 120}, {&DuskhavenMix::crossFeedPercent, 90}}},
        {9001, {{&DuskhavenMix::diffusionPercent, 0}, {&DuskhavenMix::wetDb, -3}}},
        {9500, {{&DuskhavenMix::diffusionPercent, 100}, {&DuskhavenMix::dryDb, -20}}},
        {20011, {{&DuskhavenMix::freeze, 1}}},
        {30001, {{&DuskhavenMix::enabled, 0}}},
        {31000, {{&DuskhavenMix::preDelayMs, 3}}},
        {40007, {{&DuskhavenMix::enabled, 1}, {&DuskhavenMix::freeze, 0}, {&DuskhavenMix::size, 17}}},
        {50005, {{&DuskhavenMix::decayTime, 0.2f}, {&DuskhavenMix::dryDb, -60}, {&DuskhavenMix::wetDb, -60}}},
        {60001, {{&DuskhavenMix::wetDb, 6}}},
    };
}

TEST_F(BlockSplit, BlocksOf1_64_333And4096GiveTheSameBits) {
    const int rate = 44100;
    const Stereo in = programme(rate);
    auto reference = preparedMix(rate);
    const Stereo expected = runMix(*reference, in, 4096, automation());
    for (size_t length : {1, 64, 333}) {
        auto mix = preparedMix(rate);
        EXPECT_TRUE(sameBits(expected, runMix(*mix, in, length, automation()))) << "blocks of " << length;
    }
}

// The first block of a life takes the host's values at once, however long
// it is: none of the glides starts from the defaults.
TEST_F(BlockSplit, HostValuesBeforeTheFirstBlockTakeEffectAtOnce) {
    const int rate = 48000;
    const std::vector<Setting> settings = {{&DuskhavenMix::size, 300}, {&DuskhavenMix::preDelayMs, 50},
                                           {&DuskhavenMix::diffusionPercent, 0}, {&DuskhavenMix::wetDb, 0},
                                           {&DuskhavenMix::dryDb, -60}, {&DuskhavenMix::enabled, 0}};
    const Stereo in = programme(rate);
    auto whole = preparedMix(rate, settings);
    const Stereo expected = runMix(*whole, in, 4096);
    auto single = preparedMix(rate, settings);
    EXPECT_TRUE(sameBits(expected, runMix(*single, in, 1)));
    EXPECT_TRUE(sameBits(in, expected)) << "bypassed from the first sample";
}

}  // namespace

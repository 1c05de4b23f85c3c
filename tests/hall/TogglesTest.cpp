// The bypass and Width at their ends, to the bit.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/hall/HallHarness.h"
#include "tests/support/FloatBits.h"

namespace {

class HallToggles : public FlushToZero {};

Stereo awkwardInput(size_t frames) {
    Stereo signal = sine(frames, 440, 48000, 0.5f);
    signal.left[10] = -0.0f;
    signal.right[11] = -0.0f;
    signal.left[2000] = std::numeric_limits<float>::infinity();
    signal.right[3000] = std::numeric_limits<float>::quiet_NaN();
    return signal;
}

// Enabled off from the start: the input's own bits from the first sample,
// -0.0 and non-finite samples included, while the reverb runs behind it.
TEST_F(HallToggles, BypassedFromTheStartIsTheInput) {
    const Stereo in = awkwardInput(20000);
    auto hall = preparedHall(48000, {{&DuskhavenHall::enabled, 0}});
    EXPECT_TRUE(sameBits(in, runHall(*hall, in, 333)));
}

// Switched off while it plays: once the 20 ms fade is over, the input again.
TEST_F(HallToggles, BypassAfterTheFadeIsTheInput) {
    const Stereo in = awkwardInput(20000);
    auto hall = preparedHall(48000);
    const Stereo out = runHall(*hall, in, 256, {{4000, {{&DuskhavenHall::enabled, 0}}}});
    Stereo tailIn = silentStereo(20000 - 5000), tailOut = silentStereo(20000 - 5000);
    for (size_t i = 5000; i < 20000; ++i) {
        tailIn.left[i - 5000] = in.left[i];
        tailIn.right[i - 5000] = in.right[i];
        tailOut.left[i - 5000] = out.left[i];
        tailOut.right[i - 5000] = out.right[i];
    }
    EXPECT_TRUE(sameBits(tailIn, tailOut));
    EXPECT_NE(out.left[3000], in.left[3000]) << "the reverb was heard before";
}

// Width 0 is mono, bit for bit, even for a sound on one side only; at 100 %
// the sides differ.
TEST_F(HallToggles, WidthZeroGivesEqualSides) {
    for (float width : {0.0f, 100.0f}) {
        const Stereo out = wetImpulseResponse(48000, {{&DuskhavenHall::widthPercent, width}}, 0.5, true);
        size_t differing = 0;
        for (size_t i = 0; i < out.size(); ++i) differing += bitsOf(out.left[i]) != bitsOf(out.right[i]);
        if (width == 0) EXPECT_EQ(differing, 0u);
        else EXPECT_GT(differing, out.size() / 2);
    }
}

}  // namespace

// Input the engine does not admit (beyond its bound, infinite, not a number)
// reverberates as silence on the whole wet path: the diffusion takes the
// engine's direct term out of the comb sum, so it must admit exactly what
// the engine admits, or a stray copy of the rejected sample would be heard.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/Duskhaven.h"
#include "tests/mix/MixHarness.h"
#include "tests/support/FlushToZeroFixture.h"
#include "tests/support/SameBits.h"

namespace {

class OutOfRangeInput : public FlushToZero {};

TEST_F(OutOfRangeInput, ReverberatesAsTheSilenceTheEngineAdmitsInItsPlace) {
    constexpr int kRate = 48000;
    const float bound = Duskhaven::kInputBound;
    const struct {
        float value;
        bool admitted;
    } kSamples[] = {{bound, true},       {-bound, true},          {std::nextafter(bound, 1e9f), false},
                    {-70000.0f, false},  {INFINITY, false},       {-INFINITY, false},
                    {std::nanf(""), false}, {-1e30f, false}};
    // Dry off and no cross-feed, so that only the wet path carries the input.
    const std::vector<Setting> wetOnly = {{&DuskhavenMix::dryDb, -60},
                                          {&DuskhavenMix::wetDb, 0},
                                          {&DuskhavenMix::diffusionPercent, 100},
                                          {&DuskhavenMix::crossFeedPercent, 0}};
    Stereo rejected = sine(4096, 330, kRate, 0.25f), silenced = rejected;
    int at = 100;
    for (const auto& sample : kSamples) {
        for (std::vector<float>* channel : {&rejected.left, &rejected.right, &silenced.left, &silenced.right}) {
            (*channel)[at] = sample.value;
        }
        if (!sample.admitted) silenced.left[at] = silenced.right[at] = 0;
        at += 37;
    }
    auto mix = preparedMix(kRate, wetOnly);
    auto twin = preparedMix(kRate, wetOnly);
    EXPECT_TRUE(sameBits(runMix(*mix, rejected, 256), runMix(*twin, silenced, 256)));
}

}  // namespace

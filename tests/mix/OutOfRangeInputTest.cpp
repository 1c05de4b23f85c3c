// Input the engine does not admit (beyond its bound, infinite, not a number)
// reverberates as silence on the whole wet path: the direct response taken
// out of the comb sum must admit exactly what the engine admits, or a stray
// copy of the rejected sample would be heard, and the cross-feed must not
// dilute a rejected sample into one the engine takes. However loud the
// input, the wet stays within the engine's clip times the make-up.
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

// A rejected sample on one side only, with the other side's share fed
// across: summed first, 65537 would reach the combs as about 55706.
TEST_F(OutOfRangeInput, IsJudgedBeforeTheCrossFeedSumsTheSides) {
    constexpr int kRate = 48000;
    const std::vector<Setting> across = {{&DuskhavenMix::dryDb, -60},
                                         {&DuskhavenMix::wetDb, 0},
                                         {&DuskhavenMix::diffusionPercent, 70},
                                         {&DuskhavenMix::crossFeedPercent, 100}};
    Stereo burst = sine(8192, 220, kRate, 0.25f), silenced = burst;
    for (int i = 1000; i < 1100; ++i) {
        burst.left[i] = i % 2 ? 65537.0f : -65537.0f;
        silenced.left[i] = 0;
    }
    auto mix = preparedMix(kRate, across);
    auto twin = preparedMix(kRate, across);
    EXPECT_TRUE(sameBits(runMix(*mix, burst, 256), runMix(*twin, silenced, 256)));
}

// Also while Diffusion fades into or out of 0, where the plain echoes and
// the chains' output are blended: the blend must be clipped too.
TEST_F(OutOfRangeInput, NeverTakesTheWetBeyondTheClipTimesTheMakeUp) {
    constexpr int kRate = 48000;
    const struct {
        float diffusion, later;  // from the start, and from the middle on
    } kDiffusions[] = {{0, 0}, {70, 70}, {100, 100}, {100, 0}, {0, 100}};
    for (float level : {8.0f, 4096.0f, 65536.0f}) {
        for (const auto& diffusion : kDiffusions) {
            for (float crossFeed : {0.0f, 100.0f}) {
                auto mix = preparedMix(kRate, {{&DuskhavenMix::dryDb, -60},
                                               {&DuskhavenMix::wetDb, 0},
                                               {&DuskhavenMix::diffusionPercent, diffusion.diffusion},
                                               {&DuskhavenMix::crossFeedPercent, crossFeed}});
                const ControlChange fade{kRate / 4, {{&DuskhavenMix::diffusionPercent, diffusion.later}}};
                const Stereo wet = runMix(*mix, sine(kRate / 2, 97, kRate, level), 256, {fade});
                float peak = 0;
                for (size_t i = 0; i < wet.size(); ++i) {
                    peak = std::fmax(peak, std::fmax(std::fabs(wet.left[i]), std::fabs(wet.right[i])));
                }
                EXPECT_LE(peak, mix->makeUpNow())
                    << "input peak " << level << ", Diffusion " << diffusion.diffusion << " % then "
                    << diffusion.later << " %, Cross-feed " << crossFeed << " %";
                if (level >= 4096) {
                    EXPECT_GT(peak, 0.5f * mix->makeUpNow()) << "the clip is reached: the case tests it";
                }
            }
        }
    }
}

}  // namespace

// Times in milliseconds mean the same at every rate: the wet signal starts at
// the pre-delay, and the first echo, from the shortest comb (base length 301
// of the longest's 3137), follows at 301/3137 of the Size.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/mix/MixHarness.h"
#include "tests/support/FlushToZeroFixture.h"

namespace {

struct Case {
    int rate;
    float size, preDelay;
};

class Timing : public FlushToZero, public testing::WithParamInterface<Case> {};

size_t firstBeyond(const std::vector<float>& samples, size_t from, float threshold) {
    for (size_t i = from; i < samples.size(); ++i) {
        if (std::fabs(samples[i]) > threshold) return i;
    }
    return samples.size();
}

TEST_P(Timing, WetStartsAtThePreDelayAndTheFirstEchoFollowsAtItsShareOfTheSize) {
    const Case c = GetParam();
    std::vector<Setting> settings = bareWet();
    settings.push_back({&DuskhavenMix::size, c.size});
    settings.push_back({&DuskhavenMix::preDelayMs, c.preDelay});
    settings.push_back({&DuskhavenMix::decayTime, 30});  // echoes nearly as loud as the sound
    auto mix = preparedMix(c.rate, settings);
    Stereo in = silentStereo(static_cast<size_t>(0.3 * c.rate));
    in.left[0] = 0.125f;
    const Stereo out = runMix(*mix, in, 512);

    const size_t preDelay = static_cast<size_t>(std::lround(c.preDelay * c.rate / 1000.0));
    const size_t start = firstBeyond(out.left, 0, 0);
    EXPECT_EQ(start, preDelay);
    // Five combs pass the sample on at once: 5 × 0.125.
    EXPECT_EQ(out.left[start], 0.625f);
    const double longest = std::round(c.size * c.rate / 1000.0);
    const double echo = static_cast<double>(firstBeyond(out.left, start + 1, 0.05f) - start);
    EXPECT_NEAR(echo, 301.0 / 3137.0 * longest, 1.5) << "first echo " << echo << " samples after the sound";
    EXPECT_EQ(firstBeyond(out.right, 0, 0), out.size()) << "nothing crosses with cross-feed at 0";
}

INSTANTIATE_TEST_SUITE_P(Rates, Timing,
                         testing::Values(Case{44100, 80, 10}, Case{48000, 15, 0}, Case{48000, 320, 200},
                                         Case{96000, 320, 55.5f}, Case{96000, 15, 200}, Case{44100, 150, 0}));


class Spread : public FlushToZero {};

// Diffusion and cross-feed move nothing ahead of the pre-delay, and with
// cross-feed a sample on one side reaches the other.
TEST_F(Spread, NothingPrecedesThePreDelayAndCrossFeedReachesTheOtherSide) {
    const int rate = 48000;
    auto mix = preparedMix(rate, {{&DuskhavenMix::dryDb, -60}, {&DuskhavenMix::preDelayMs, 25},
                                  {&DuskhavenMix::diffusionPercent, 100}, {&DuskhavenMix::crossFeedPercent, 50}});
    Stereo in = silentStereo(rate / 2);
    in.left[0] = 0.125f;
    const Stereo out = runMix(*mix, in, 256);
    for (const std::vector<float>* side : {&out.left, &out.right}) {
        EXPECT_GE(firstBeyond(*side, 0, 0), 1200u);
        EXPECT_LT(firstBeyond(*side, 0, 0.01f), 1200u + 0.02 * rate);
    }
    double rightEnergy = 0;
    for (float x : out.right) rightEnergy += static_cast<double>(x) * x;
    EXPECT_GT(rightEnergy, 1e-4);
}

}  // namespace

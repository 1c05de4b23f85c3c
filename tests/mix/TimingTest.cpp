// Times in milliseconds mean the same at every rate: the wet signal, the
// echoes alone, starts after the pre-delay with each side's shortest comb's
// first echo, at 301/3137 of the Size on the left and 461/3137 on the right
// (the longest comb's base length is 3137).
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
    const double preDelay = std::round(c.preDelay * c.rate / 1000.0);
    const double longest = std::round(c.size * c.rate / 1000.0);
    const struct {
        bool left;
        double shortestShare;
    } sides[] = {{true, 301.0 / 3137.0}, {false, 461.0 / 3137.0}};
    for (const auto& side : sides) {
        auto mix = preparedMix(c.rate, settings);
        Stereo in = silentStereo(static_cast<size_t>(0.3 * c.rate));
        (side.left ? in.left : in.right)[0] = 0.125f;
        const Stereo out = runMix(*mix, in, 512);
        const std::vector<float>& heard = side.left ? out.left : out.right;
        const std::vector<float>& other = side.left ? out.right : out.left;
        const double start = static_cast<double>(firstBeyond(heard, 0, 0));
        EXPECT_NEAR(start - preDelay, side.shortestShare * longest, 1.5)
            << (side.left ? "left" : "right") << ": first sound " << start << " samples in";
        EXPECT_EQ(firstBeyond(other, 0, 0), out.size()) << "nothing crosses with cross-feed at 0";
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, Timing,
                         testing::Values(Case{44100, 80, 10}, Case{48000, 15, 0}, Case{48000, 320, 200},
                                         Case{96000, 320, 55.5f}, Case{96000, 15, 200}, Case{44100, 150, 0}));


class Spread : public FlushToZero {};

// Diffusion and cross-feed move nothing ahead of the first echo after the
// pre-delay, and with cross-feed a sample on one side reaches the other.
TEST_F(Spread, NothingPrecedesThePreDelayAndCrossFeedReachesTheOtherSide) {
    const int rate = 48000;
    auto mix = preparedMix(rate, {{&DuskhavenMix::dryDb, -60}, {&DuskhavenMix::wetDb, 0},
                                  {&DuskhavenMix::preDelayMs, 25}, {&DuskhavenMix::diffusionPercent, 100},
                                  {&DuskhavenMix::crossFeedPercent, 50}});
    Stereo in = silentStereo(rate / 2);
    in.left[0] = 0.125f;
    const Stereo out = runMix(*mix, in, 256);
    // The default Size, 80 ms, puts each side's shortest comb at 301/3137 and
    // 461/3137 of 3840 samples.
    EXPECT_GE(firstBeyond(out.left, 0, 0), 1200u + 368u);
    EXPECT_GE(firstBeyond(out.right, 0, 0), 1200u + 564u);
    double energy[2] = {};
    for (size_t i = 0; i < out.size(); ++i) {
        energy[0] += static_cast<double>(out.left[i]) * out.left[i];
        energy[1] += static_cast<double>(out.right[i]) * out.right[i];
    }
    EXPECT_GT(energy[1], 0.05 * energy[0]);  // a quarter of the left in amplitude: 0.11
}

}  // namespace

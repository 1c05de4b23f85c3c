/*
 * Checks that prepare brings an engine to one starting state, whatever its controls, rate argument
 * or earlier audio. The reference is a newly prepared engine, compared by state and, after use, by
 * the output bits of a further run.
 */
#include <gtest/gtest.h>

#include "tests/engine/EngineHarness.h"
#include "tests/support/SameBits.h"
#include "tests/support/WhiteNoise.h"

TEST(Prepare, RestoresTheControlDefaults) {
    auto engine = preparedEngine();
    // All three values differ from the defaults, so a control that prepare skipped would show.
    engine->decay = 0.2f;
    engine->roomSize = 4.0f;
    engine->tailLevel = 0.3f;
    engine->prepare(48000);
    EXPECT_EQ(engine->decay, 0.81f);
    EXPECT_EQ(engine->roomSize, 0.8f);
    EXPECT_EQ(engine->tailLevel, 0.81f);
}

class PrepareAtRate : public testing::TestWithParam<int> {};

// The rate is stored and nothing else depends on it.
TEST_P(PrepareAtRate, LeavesTheSameStateAsAnyOtherRate) {
    auto reference = preparedEngine(48000);
    auto engine = preparedEngine(GetParam());
    // Checked on its own because stateDifference must not count the rate: the two engines' rates
    // differ in most cases.
    EXPECT_EQ(engine->sampleRate, GetParam());
    EXPECT_EQ(stateDifference(*reference, *engine), "");
}

// Zero and negative rates must be stored unchanged too, neither rejected nor clamped.
INSTANTIATE_TEST_SUITE_P(Rates, PrepareAtRate, testing::Values(44100, 48000, 0, -1, -96000));

class PrepareAfterUse : public testing::TestWithParam<ProcessForm> {};

// Stale ring contents, histories or write position would make the second run
// differ from a fresh engine's.
TEST_P(PrepareAfterUse, BehavesLikeAFreshEngine) {
    const ProcessFunction form = GetParam().function;
    auto used = preparedEngine();
    // Away from the defaults, so the smoothed controls have moved as well by the time prepare
    // runs.
    used->decay = 1.0f;
    used->roomSize = 3.0f;
    processInBlocks(*used, form, noise(5000, 1), {333});
    used->prepare(48000);
    auto fresh = preparedEngine();
    EXPECT_EQ(stateDifference(*fresh, *used), "");

    const Stereo input = noise(4000, 2);
    EXPECT_TRUE(sameBits(processWhole(*fresh, form, input), processWhole(*used, form, input)));
}

INSTANTIATE_TEST_SUITE_P(Forms, PrepareAfterUse, testing::ValuesIn(kProcessForms), processFormName);

/*
 * Queries a prepared engine for its channel counts and per-channel rates, inside and outside the
 * stereo pair, without processing any audio.
 */
#include <gtest/gtest.h>

#include <climits>

#include "tests/engine/EngineHarness.h"

TEST(ChannelLayout, TwoInputsAndTwoOutputs) {
    auto engine = preparedEngine();
    EXPECT_EQ(engine->inputChannels(), 2);
    EXPECT_EQ(engine->outputChannels(), 2);
}

struct ChannelRateCase {
    int channel;
    int rate;
};

class ChannelRate : public testing::TestWithParam<ChannelRateCase> {};

// A signed comparison alone would accept negative channels.
TEST_P(ChannelRate, IsOneForTheTwoChannelsAndMinusOneElsewhere) {
    auto engine = preparedEngine();
    EXPECT_EQ(engine->inputChannelRate(GetParam().channel), GetParam().rate);
    EXPECT_EQ(engine->outputChannelRate(GetParam().channel), GetParam().rate);
}

// Both sides of each limit are covered: 1 and 2 at the top, 0 and -1 at the bottom, with 100 and
// INT_MIN far outside.
INSTANTIATE_TEST_SUITE_P(Channels, ChannelRate,
                         testing::Values(ChannelRateCase{0, 1}, ChannelRateCase{1, 1}, ChannelRateCase{2, -1},
                                         ChannelRateCase{100, -1}, ChannelRateCase{-1, -1},
                                         ChannelRateCase{INT_MIN, -1}));

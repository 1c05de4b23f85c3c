/*
 * Runs two newly prepared engines side by side, one on noise holding non-finite samples, the other
 * on the same noise with 0.0 in their places, and requires bit-identical output. The parameterised
 * test puts single samples on one channel and also compares the engines' final states. The plain
 * test replaces a whole stretch on both channels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <tuple>

#include "tests/engine/EngineHarness.h"

// A non-finite sample, left in the feedback loops, would pin the output at full
// scale until the next prepare. It enters the combs as silence instead, and the
// output is exactly the output for a 0.0 sample in its place.
using NonFiniteCase = std::tuple<ProcessForm, float, int>;  // form, value, channel

class NonFiniteInputEntersAsSilence : public testing::TestWithParam<NonFiniteCase> {};

TEST_P(NonFiniteInputEntersAsSilence, AndLeavesNoTrace) {
    const auto& [form, value, channel] = GetParam();
    Stereo poisoned = noise(4000, 23);
    Stereo zeroed = poisoned;
    // In blocks of 100, samples 0, 700 and 2500 open a block and 701 directly follows another bad
    // sample. The 1499 samples after the last one give a leftover time to reach the output.
    for (size_t at : {0u, 700u, 701u, 2500u}) {
        (channel == 0 ? poisoned.left : poisoned.right)[at] = value;
        (channel == 0 ? zeroed.left : zeroed.right)[at] = 0.0f;
    }
    auto a = preparedEngine();
    auto b = preparedEngine();
    EXPECT_TRUE(sameBits(processInBlocks(*b, form.function, zeroed, {100}),
                         processInBlocks(*a, form.function, poisoned, {100})));
    // Catches a trace still held in the engine that has not reached the output yet.
    EXPECT_EQ(stateDifference(*a, *b), "");
}

INSTANTIATE_TEST_SUITE_P(
    Values, NonFiniteInputEntersAsSilence,
    testing::Combine(testing::ValuesIn(kProcessForms),
                     testing::Values(std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(),
                                     std::numeric_limits<float>::signaling_NaN(),
                                     std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()),
                     testing::Values(0, 1)),
    [](const testing::TestParamInfo<NonFiniteCase>& info) {
        const float value = std::get<1>(info.param);
        // NaN must be tested first: value > 0 is false for it, so it would be named MinusInfinity.
        const std::string name = std::isnan(value) ? (std::signbit(value) ? "NegativeNaN" : "NaN")
                                                   : (value > 0 ? "PlusInfinity" : "MinusInfinity");
        // The quiet and the signaling NaN both come out as "NaN"; the index keeps the names
        // unique, as GoogleTest requires.
        return std::string(std::get<0>(info.param).name) + "_" + name + "_" + std::to_string(info.index) +
               (std::get<2>(info.param) == 0 ? "_Left" : "_Right");
    });

TEST(NonFiniteInput, BlockOfNaNGivesTheResponseToSilence) {
    for (const ProcessForm& form : kProcessForms) {
        SCOPED_TRACE(form.name);
        Stereo input = noise(1000, 29);
        Stereo expected = input;
        // Samples 200 to 455, 256 in a row, with 544 samples of noise after them.
        for (size_t n = 200; n < 456; ++n) {
            input.left[n] = input.right[n] = std::numeric_limits<float>::quiet_NaN();
            expected.left[n] = expected.right[n] = 0.0f;
        }
        auto a = preparedEngine();
        auto b = preparedEngine();
        EXPECT_TRUE(sameBits(processWhole(*b, form.function, expected), processWhole(*a, form.function, input)));
    }
}

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <tuple>

#include "tests/engine/EngineHarness.h"
#include "tests/support/SameBits.h"
#include "tests/support/WhiteNoise.h"

// A non-finite sample, or one so far beyond full scale that the comb sum
// overflows, left in the feedback loops would pin the output at full scale
// until the next prepare. Any sample beyond 2^16 in magnitude enters the combs
// as silence instead, and the output is exactly the output for a 0.0 sample in
// its place.
using OutOfRangeCase = std::tuple<ProcessForm, float, int>;  // form, value, channel

constexpr float kLargestUsedInput = 65536.0f;

class OutOfRangeInputEntersAsSilence : public testing::TestWithParam<OutOfRangeCase> {};

TEST_P(OutOfRangeInputEntersAsSilence, AndLeavesNoTrace) {
    const auto& [form, value, channel] = GetParam();
    Stereo poisoned = noise(4000, 23);
    Stereo zeroed = poisoned;
    for (size_t at : {0u, 700u, 701u, 2500u}) {
        (channel == 0 ? poisoned.left : poisoned.right)[at] = value;
        (channel == 0 ? zeroed.left : zeroed.right)[at] = 0.0f;
    }
    auto a = preparedEngine();
    auto b = preparedEngine();
    EXPECT_TRUE(sameBits(processInBlocks(*b, form.function, zeroed, {100}),
                         processInBlocks(*a, form.function, poisoned, {100})));
    EXPECT_EQ(stateDifference(*a, *b), "");
}

INSTANTIATE_TEST_SUITE_P(
    Values, OutOfRangeInputEntersAsSilence,
    testing::Combine(testing::ValuesIn(kProcessForms),
                     testing::Values(std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(),
                                     std::numeric_limits<float>::signaling_NaN(),
                                     std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                                     std::nextafter(kLargestUsedInput, FLT_MAX),
                                     -std::nextafter(kLargestUsedInput, FLT_MAX), 1e20f, FLT_MAX, -FLT_MAX),
                     testing::Values(0, 1)),
    [](const testing::TestParamInfo<OutOfRangeCase>& info) {
        const float value = std::get<1>(info.param);
        const std::string name = std::isnan(value)   ? (std::signbit(value) ? "NegativeNaN" : "NaN")
                                 : std::isinf(value) ? (value > 0 ? "PlusInfinity" : "MinusInfinity")
                                                     : (value > 0 ? "HugePositive" : "HugeNegative");
        return std::string(std::get<0>(info.param).name) + "_" + name + "_" + std::to_string(info.index) +
               (std::get<2>(info.param) == 0 ? "_Left" : "_Right");
    });

// The bound sits far above any audio: a sample of exactly 2^16 is processed.
TEST(OutOfRangeInput, LargestUsedInputIsProcessed) {
    for (const ProcessForm& form : kProcessForms) {
        SCOPED_TRACE(form.name);
        Stereo loud = noise(400, 31);
        Stereo zeroed = loud;
        loud.left[100] = kLargestUsedInput;
        loud.right[100] = -kLargestUsedInput;
        zeroed.left[100] = zeroed.right[100] = 0.0f;
        auto a = preparedEngine();
        auto b = preparedEngine();
        const Stereo out = processWhole(*a, form.function, loud);
        EXPECT_FALSE(sameBits(processWhole(*b, form.function, zeroed), out));
        EXPECT_EQ(out.left[100], 1.0f);
        EXPECT_EQ(out.right[100], -1.0f);
    }
}

TEST(NonFiniteInput, BlockOfNaNGivesTheResponseToSilence) {
    for (const ProcessForm& form : kProcessForms) {
        SCOPED_TRACE(form.name);
        Stereo input = noise(1000, 29);
        Stereo expected = input;
        for (size_t n = 200; n < 456; ++n) {
            input.left[n] = input.right[n] = std::numeric_limits<float>::quiet_NaN();
            expected.left[n] = expected.right[n] = 0.0f;
        }
        auto a = preparedEngine();
        auto b = preparedEngine();
        EXPECT_TRUE(sameBits(processWhole(*b, form.function, expected), processWhole(*a, form.function, input)));
    }
}

// Non-finite input samples enter the combs as silence: the output stays clean,
// equals that of the same signal with zeros in their place, and the tail still
// dies. Without the mend one NaN pins the output at +1.0 until the next activate.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>

#include "tests/torture/ReverbPair.h"

namespace {

constexpr size_t kLength = 20'000;

float fromBits(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

struct NonFiniteCase {
    const char* name;
    float value;
};

const NonFiniteCase kValues[] = {
    {"QuietNan", std::numeric_limits<float>::quiet_NaN()},
    {"NegativeNan", fromBits(0xFFC00001u)},
    {"SignalingNan", fromBits(0x7FA00000u)},
    {"PlusInfinity", std::numeric_limits<float>::infinity()},
    {"MinusInfinity", -std::numeric_limits<float>::infinity()},
};

void PrintTo(const NonFiniteCase& c, std::ostream* os) { *os << c.name; }

class NonFiniteInput : public ::testing::TestWithParam<NonFiniteCase> {};

TEST_P(NonFiniteInput, EntersAsSilenceAndNeverLatches) {
    // A sine with single bad samples, a burst of them, and bad samples in one
    // channel only.
    Stereo dirty = silentStereo(kLength);
    Stereo clean = dirty;
    for (size_t i = 0; i < kLength; ++i) {
        const float sine = 0.9f * std::sin(static_cast<float>(i) * 0.05f);
        const bool badLeft = i % 97 == 0 || (i >= 5000 && i < 5300);
        const bool badRight = i % 89 == 3 || (i >= 9000 && i < 9001);
        dirty.left[i] = badLeft ? GetParam().value : sine;
        dirty.right[i] = badRight ? GetParam().value : -sine;
        clean.left[i] = badLeft ? 0.0f : sine;
        clean.right[i] = badRight ? 0.0f : -sine;
    }
    ReverbPair reverb;
    Stereo output;
    ASSERT_TRUE(reverb.run(dirty, &output));

    ReverbPair reference;
    Stereo expected;
    ASSERT_TRUE(reference.run(clean, &expected));
    ASSERT_EQ(0, std::memcmp(output.left.data(), expected.left.data(), kLength * sizeof(float)));
    ASSERT_EQ(0, std::memcmp(output.right.data(), expected.right.data(), kLength * sizeof(float)));

    EXPECT_TRUE(reverb.silenceUntilZero(4'000'000));
}

INSTANTIATE_TEST_SUITE_P(Values, NonFiniteInput, ::testing::ValuesIn(kValues),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

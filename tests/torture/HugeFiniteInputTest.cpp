// Finite input far beyond full scale. Let into the combs, the sum of the five
// overflows to infinity, the DC blocker's history becomes inf - inf = NaN, and
// the output sits at +1.0 until the next activate.
#include <gtest/gtest.h>

#include <cfloat>
#include <ostream>
#include <string>

#include "tests/torture/ReverbPair.h"

namespace {

struct HugeCase {
    const char* name;
    float level;
    size_t length;
};

void PrintTo(const HugeCase& c, std::ostream* os) { *os << c.name; }

const HugeCase kCases[] = {
    {"OneSampleAtFltMax", FLT_MAX, 1},
    {"OneSampleAt1e38", 1e38f, 1},
    // Each comb settles at 0.81 × 2e37 / 0.19, and five of them exceed FLT_MAX.
    {"OneSecondAt2e37", 2e37f, 48'000},
};

class HugeFiniteInput : public ::testing::TestWithParam<HugeCase> {};

TEST_P(HugeFiniteInput, LeavesATailThatDies) {
    const size_t length = GetParam().length;
    ReverbPair reverb;
    ASSERT_TRUE(reverb.run(Stereo{std::vector<float>(length, GetParam().level), std::vector<float>(length, 0.0f)}));
    const size_t second = 48'000;
    Stereo output;
    ASSERT_TRUE(reverb.run(silentStereo(second), &output));
    EXPECT_NE(output.left.back(), 1.0f) << "latched at +1.0 one second into silence";
    EXPECT_TRUE(reverb.silenceUntilZero(4'000'000));
}

INSTANTIATE_TEST_SUITE_P(Levels, HugeFiniteInput, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// Hostile but finite signals, then silence: the tail must reach exact zero and
// stay there, and no subnormal may reach the output on the way (flush-to-zero
// and denormals-are-zero at work in the feedback loops).
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <string>

#include "tests/torture/ReverbPair.h"

namespace {

// With the default controls the slowest comb (3137 × 1.6 samples at 0.81
// feedback) falls below FLT_MIN in about 2.2 million samples.
constexpr uint64_t kSilenceBudget = 4'000'000;
constexpr size_t kSignalLength = 48'000;

struct SignalCase {
    const char* name;
    float (*sample)(size_t i, std::mt19937& random);
};

const SignalCase kSignals[] = {
    {"Impulse", [](size_t i, std::mt19937&) { return i == 0 ? 1.0f : 0.0f; }},
    {"FullScaleDc", [](size_t, std::mt19937&) { return 1.0f; }},
    {"NegativeFullScaleDc", [](size_t, std::mt19937&) { return -1.0f; }},
    {"FullScaleNoise",
     [](size_t, std::mt19937& random) { return std::uniform_real_distribution<float>(-1.0f, 1.0f)(random); }},
    {"FullScaleSquare", [](size_t i, std::mt19937&) { return (i / 61) % 2 == 0 ? 1.0f : -1.0f; }},
    {"NearFltMin",
     [](size_t i, std::mt19937&) {
         const float values[] = {FLT_MIN, -FLT_MIN, 2 * FLT_MIN, -4 * FLT_MIN, std::nextafter(FLT_MIN, 1.0f)};
         return values[i % 5];
     }},
    {"Subnormals",
     [](size_t i, std::mt19937&) {
         const float tiny = std::numeric_limits<float>::denorm_min();
         const float values[] = {tiny, -tiny, std::nextafter(FLT_MIN, 0.0f), -std::nextafter(FLT_MIN, 0.0f)};
         return values[i % 4];
     }},
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class SignalTail : public ::testing::TestWithParam<SignalCase> {};

TEST_P(SignalTail, ReachesExactZeroWithoutSubnormals) {
    std::mt19937 random(7);
    Stereo signal = silentStereo(kSignalLength);
    for (size_t i = 0; i < kSignalLength; ++i) {
        signal.left[i] = GetParam().sample(i, random);
        signal.right[i] = GetParam().sample(i + 1, random);
    }
    ReverbPair reverb;
    ASSERT_TRUE(reverb.run(signal));
    EXPECT_TRUE(reverb.silenceUntilZero(kSilenceBudget));
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalTail, ::testing::ValuesIn(kSignals),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

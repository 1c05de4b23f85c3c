#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/engine/EngineHarness.h"

// The response of a freshly prepared engine with the default controls, worked
// out sample by sample from the signal flow.
class FirstSamples : public testing::TestWithParam<ProcessForm> {
protected:
    Stereo run(Duskhaven& engine, const Stereo& input) { return processWhole(engine, GetParam().function, input); }
};

namespace {

float clampToUnit(float value) {
    const float v = value < 1.0f ? value : 1.0f;
    return v > -1.0f ? v : -1.0f;
}

// All five combs of a channel return the scaled input at the first sample; the
// sum is grouped as ((a + b) + (c + d)) + e.
float firstOutput(float input) {
    volatile float scale = 0.81f;
    const float x = input * scale;
    return clampToUnit(((x + x) + (x + x)) + x);
}

// The feedback gain at sample n after prepare: the decay control glides up
// from zero through the 0.999 pole.
float feedbackGainAt(int n, float decayControl = 0.81f) {
    const float decayInput = decayControl * 0.001f;
    float smoothed = 0;
    for (int i = 0; i <= n; ++i) smoothed = smoothed * 0.999f + decayInput;
    return smoothed;
}

}  // namespace

TEST_P(FirstSamples, AreFiveTimesTheScaledInputPerChannel) {
    const float inputs[][2] = {{0.1f, -0.2f}, {0.3f, 0.0f}, {-0.3f, 1.0f}, {1e-3f, -1e-3f}, {-1.0f, 0.05f}};
    for (const auto& pair : inputs) {
        SCOPED_TRACE(testing::Message() << "inputs " << pair[0] << ", " << pair[1]);
        auto engine = preparedEngine();
        const Stereo input{{pair[0]}, {pair[1]}};
        const Stereo output = run(*engine, input);
        EXPECT_EQ(bitsOf(output.left[0]), bitsOf(firstOutput(pair[0])));
        EXPECT_EQ(bitsOf(output.right[0]), bitsOf(firstOutput(pair[1])));
    }
    auto engine = preparedEngine();
    EXPECT_FLOAT_EQ(run(*engine, Stereo{{0.1f}, {0.0f}}).left[0], 0.405f) << "4.05 times the input";
}

struct CombDelay {
    const char* name;
    float* (*ring)(Duskhaven&);
    uint32_t size;
    uint32_t delay;
};

// A comb reads the slot `delay` behind the write position; that slot alone is
// marked, so only the exact delay carries the mark into the written slot 0.
TEST_P(FirstSamples, ReadEachCombAtItsFirstSampleDelay) {
    const CombDelay combs[] = {
        {"L301", [](Duskhaven& e) { return e.ring(L301); }, 4096, 31},
        {"L1025", [](Duskhaven& e) { return e.ring(L1025); }, 16384, 103},
        {"L1723", [](Duskhaven& e) { return e.ring(L1723); }, 32768, 173},
        {"L2913", [](Duskhaven& e) { return e.ring(L2913); }, 32768, 292},
        {"L2600", [](Duskhaven& e) { return e.ring(L2600); }, 32768, 261},
        {"R461", [](Duskhaven& e) { return e.ring(R461); }, 8192, 47},
        {"R1317", [](Duskhaven& e) { return e.ring(R1317); }, 16384, 132},
        {"R2317", [](Duskhaven& e) { return e.ring(R2317); }, 32768, 232},
        {"R506", [](Duskhaven& e) { return e.ring(R506); }, 8192, 51},
        {"R3137", [](Duskhaven& e) { return e.ring(R3137); }, 32768, 314},
    };
    // Within its declared range the room size cannot lift the first sample's
    // scale above the 0.1 floor.
    for (float roomSize : {0.01f, 0.8f, 5.0f}) {
        for (const CombDelay& comb : combs) {
            SCOPED_TRACE(testing::Message() << comb.name << " at room size " << roomSize);
            auto engine = preparedEngine();
            engine->roomSize = roomSize;
            float* ring = comb.ring(*engine);
            ring[(0u - comb.delay) & (comb.size - 1)] = 1.0f;
            run(*engine, silentStereo(1));
            EXPECT_EQ(ring[0], feedbackGainAt(0));
        }
    }
}

TEST_P(FirstSamples, ImpulseEchoesFirstAtSample61AfterTheBlockersDecay) {
    auto engine = preparedEngine();
    Stereo input = silentStereo(140);
    input.left[0] = 1.0f;
    const Stereo output = run(*engine, input);

    const float x = 1.0f * 0.81f;
    const float firstSum = ((x + x) + (x + x)) + x;
    EXPECT_EQ(output.left[0], 1.0f) << "5x is clipped";
    EXPECT_EQ(output.left[1], (firstSum * 0.995f - firstSum) + 0.0f);
    for (int n = 2; n <= 60; ++n) {
        ASSERT_EQ(output.left[n], output.left[n - 1] * 0.995f) << "sample " << n;
        ASSERT_LT(output.left[n], 0.0f) << "sample " << n;
    }
    // The 301 comb (delay trunc(301 * 0.2) + 1) returns the impulse alone.
    EXPECT_EQ(output.left[61], (output.left[60] * 0.995f - 0.0f) + x * feedbackGainAt(61));
    for (size_t n = 0; n < output.size(); ++n) ASSERT_EQ(bitsOf(output.right[n]), 0u) << "sample " << n;
}

// Up to sample 132 the delay scale is 0.2, so an impulse anywhere in that span
// meets its first echo 61 samples later.
TEST_P(FirstSamples, EchoFollowsEveryEarlyImpulseBy61Samples) {
    for (int at : {1, 17, 40, 71}) {
        SCOPED_TRACE(testing::Message() << "impulse at " << at);
        auto engine = preparedEngine();
        Stereo input = silentStereo(static_cast<size_t>(at + 62));
        input.left[static_cast<size_t>(at)] = 0.5f;
        const Stereo output = run(*engine, input);
        for (int n = at + 2; n <= at + 60; ++n) ASSERT_EQ(output.left[n], output.left[n - 1] * 0.995f) << n;
        EXPECT_NE(output.left[at + 61], output.left[at + 60] * 0.995f);
    }
}

TEST_P(FirstSamples, ClampedRoomStaysAtTheFloorUntilSample133) {
    auto engine = preparedEngine();
    const Stereo oneSample = silentStereo(1);
    for (int n = 0; n <= 133; ++n) {
        run(*engine, oneSample);
        // clampedRoom[1] now holds sample n's value; the delay scale of a
        // sample is its value plus the previous one.
        if (n < 133) {
            ASSERT_EQ(engine->clampedRoom[1], 0.1f) << "sample " << n;
        } else {
            EXPECT_GT(engine->clampedRoom[1], 0.1f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, FirstSamples, testing::ValuesIn(kProcessForms), processFormName);

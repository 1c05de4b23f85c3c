#include <gtest/gtest.h>

#include <cstring>

#include "tests/engine/EngineHarness.h"
#include "tests/engine/GoldenSchedule.h"
#include "tests/support/FloatingPointControl.h"
#include "tests/support/SameBits.h"

namespace {

float floatOf(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

Stereo goldenSignal(const uint32_t (&samples)[kGoldenSamples][2]) {
    Stereo signal = silentStereo(kGoldenSamples);
    for (int n = 0; n < kGoldenSamples; ++n) {
        signal.left[n] = floatOf(samples[n][0]);
        signal.right[n] = floatOf(samples[n][1]);
    }
    return signal;
}

Stereo processSchedule(ProcessFunction form, const Stereo& input) {
    Stereo output = silentStereo(kGoldenSamples);
    auto engine = preparedEngine();
    int done = 0;
    for (const GoldenBlock& block : kGoldenSchedule) {
        engine->decay = block.decay;
        engine->roomSize = block.roomSize;
        engine->tailLevel = block.tailLevel;
        const float* inputs[] = {input.left.data() + done, input.right.data() + done};
        float* outputs[] = {output.left.data() + done, output.right.data() + done};
        ((*engine).*form)(block.length, inputs, outputs);
        done += block.length;
    }
    EXPECT_EQ(done, kGoldenSamples);
    return output;
}

}  // namespace

class GoldenOutput : public testing::TestWithParam<ProcessForm> {};

// The plug-in runs the engine with flush-to-zero on; the vector reaches no
// subnormal, so it holds with the mode off as well.
TEST_P(GoldenOutput, MatchesTheCheckedInBitsUnderTheControlSchedule) {
    const Stereo input = goldenSignal(kGoldenInput);
    const Stereo expected = goldenSignal(kGoldenOutput);
    for (bool flush : {true, false}) {
        SCOPED_TRACE(flush ? "flush-to-zero" : "IEEE subnormals");
        const floatcontrol::FlushScope mode(flush);
        EXPECT_TRUE(sameBits(expected, processSchedule(GetParam().function, input)));
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, GoldenOutput, testing::ValuesIn(kProcessForms), processFormName);

// The vector itself, read against the response worked out by hand: the
// clipped first sample, the blocker's decay, the echo at 61, the right
// channel silent until its input starts at 101 with five times the scaled input.
TEST(GoldenVector, AgreesWithTheWorkedResponse) {
    const Stereo input = goldenSignal(kGoldenInput);
    const Stereo output = goldenSignal(kGoldenOutput);
    EXPECT_EQ(input.left[0], 1.0f);
    EXPECT_EQ(output.left[0], 1.0f);
    const float firstSum = 5 * 0.81f;
    EXPECT_FLOAT_EQ(output.left[1], firstSum * 0.995f - firstSum);
    for (int n = 2; n <= 60; ++n) EXPECT_EQ(output.left[n], output.left[n - 1] * 0.995f) << n;
    EXPECT_GT(output.left[61], 0.0f);
    for (int n = 0; n < 101; ++n) EXPECT_EQ(bitsOf(output.right[n]), 0u) << n;
    const float x = input.right[101] * 0.81f;
    EXPECT_EQ(output.right[101], ((x + x) + (x + x)) + x);
}

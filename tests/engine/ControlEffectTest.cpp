#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "tests/engine/EngineHarness.h"
#include "tests/support/SameBits.h"
#include "tests/support/WhiteNoise.h"

class ControlEffect : public testing::TestWithParam<ProcessForm> {
protected:
    Stereo runWith(float Duskhaven::*control, float value, const Stereo& input) {
        auto engine = preparedEngine();
        (*engine).*control = value;
        return processInBlocks(*engine, GetParam().function, input, {128});
    }
};

// The declared range reaches 0.01, the delay scale stops at the 0.1 floor.
TEST_P(ControlEffect, RoomsizeBelowTheFloorActsAsTheFloor) {
    const Stereo input = noise(4000, 13);
    const Stereo atFloor = runWith(&Duskhaven::roomSize, 0.1f, input);
    for (float roomSize : {0.01f, 0.05f, 0.0999f, 0.0f, -3.0f}) {
        SCOPED_TRACE(testing::Message() << "room size " << roomSize);
        EXPECT_TRUE(sameBits(atFloor, runWith(&Duskhaven::roomSize, roomSize, input)));
    }
}

TEST_P(ControlEffect, TailLevelZeroLetsNothingIntoTheCombs) {
    Stereo input = noise(3000, 17);
    input.left[10] = FLT_MAX;
    input.right[11] = -FLT_MAX;
    input.left[12] = FLT_TRUE_MIN;
    const Stereo output = runWith(&Duskhaven::tailLevel, 0.0f, input);
    for (size_t n = 0; n < output.size(); ++n) {
        ASSERT_EQ(output.left[n], 0.0f) << "sample " << n;
        ASSERT_EQ(output.right[n], 0.0f) << "sample " << n;
    }
}

// The input gain is clamped to 1 with the two-comparison clamp, which takes a
// NaN to the upper bound.
TEST_P(ControlEffect, TailLevelAboveOneOrNaNActsAsOne) {
    const Stereo input = noise(3000, 19);
    const Stereo atOne = runWith(&Duskhaven::tailLevel, 1.0f, input);
    for (float tailLevel : {1.5f, std::numeric_limits<float>::infinity(), std::nanf("")}) {
        SCOPED_TRACE(testing::Message() << "tail level " << tailLevel);
        EXPECT_TRUE(sameBits(atOne, runWith(&Duskhaven::tailLevel, tailLevel, input)));
    }
}

// A NaN smoothed value clamps to the upper bound at once, as a huge value
// does: feedback 1, delay scale 10, every ring position still defined.
TEST_P(ControlEffect, NaNDecayOrRoomsizeActsAsTheUpperClamp) {
    const Stereo input = noise(3000, 31);
    EXPECT_TRUE(sameBits(runWith(&Duskhaven::decay, 1e30f, input), runWith(&Duskhaven::decay, std::nanf(""), input)));
    EXPECT_TRUE(
        sameBits(runWith(&Duskhaven::roomSize, 1e30f, input), runWith(&Duskhaven::roomSize, std::nanf(""), input)));
}

INSTANTIATE_TEST_SUITE_P(Forms, ControlEffect, testing::ValuesIn(kProcessForms), processFormName);

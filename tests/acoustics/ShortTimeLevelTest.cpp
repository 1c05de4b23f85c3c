#include <gtest/gtest.h>

#include <cmath>

#include "acoustics/ShortTimeLevel.h"

// Windows of 4 frames centred every 2 frames: [0, 2), [0, 4), [2, 6), [4, 8);
// the one centred on frame 8 would need frames 8 and 9 and is left out.
TEST(ShortTimeLevel, MeanEnergyOfCentredWindowsInDb) {
    const auto levels = shortTimeLevelDb({1.0, 1.0, 0.01, 0.01, 0.0, 0.0, 0.0, 0.0, 5.0}, 4, 2);
    ASSERT_EQ(levels.size(), 4u);
    EXPECT_DOUBLE_EQ(levels[0], 0.0);
    EXPECT_DOUBLE_EQ(levels[1], 10.0 * std::log10(2.02 / 4));
    EXPECT_DOUBLE_EQ(levels[2], 10.0 * std::log10(0.02 / 4));
    EXPECT_TRUE(std::isinf(levels[3]) && levels[3] < 0);
}

TEST(ShortTimeLevel, NoRowForAResponseShorterThanHalfAWindow) {
    EXPECT_TRUE(shortTimeLevelDb({1.0}, 4, 2).empty());
}

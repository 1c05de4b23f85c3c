#include <gtest/gtest.h>

#include <cmath>

#include "acoustics/ShortTimeLevel.h"

TEST(ShortTimeLevel, MeanEnergyPerWindowInDbDroppingThePartialWindow) {
    const auto levels = shortTimeLevelDb({1.0, 1.0, 0.01, 0.01, 0.0, 0.0, 5.0}, 2);
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_DOUBLE_EQ(levels[0], 0.0);
    EXPECT_DOUBLE_EQ(levels[1], -20.0);
    EXPECT_TRUE(std::isinf(levels[2]) && levels[2] < 0);
}

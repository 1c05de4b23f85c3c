// The mappings' exponential against the C library's, and the decibel gains
// at the ends that must be exact.
#include <gtest/gtest.h>

#include <cmath>

#include "mix/Exponential.h"
#include "mix/MixMapping.h"

namespace {

// Dividing by std::exp makes the tolerance relative, so 1e-15 is as strict near e^-700 as near
// e^708. Exact checks then cover zero, underflow, overflow and NaN, and a second test pins the
// decibel gains.
TEST(Exponential, AgreesWithTheLibraryToAFewUnitsInTheLastPlace) {
    for (double x = -700; x < 709; x += 0.731) {
        EXPECT_NEAR(exponential(x) / std::exp(x), 1.0, 1e-15) << x;
    }
    for (double x : {-1e-3, -1e-9, 1e-7, 0.5, -0.34657359, 0.34657359}) {
        EXPECT_NEAR(exponential(x) / std::exp(x), 1.0, 1e-15) << x;
    }
    EXPECT_EQ(exponential(0), 1.0);
    EXPECT_EQ(exponential(-800), 0.0);
    EXPECT_TRUE(std::isinf(exponential(710)));
    EXPECT_TRUE(std::isnan(exponential(std::nan(""))));
}

TEST(GainForDecibels, OffAtMinus60UnityAt0) {
    EXPECT_EQ(gainForDecibels(-60), 0.0f);
    // Just above the cut-off, the gain must equal the double-precision power rounded once to
    // float, about 0.00101.
    EXPECT_EQ(gainForDecibels(-59.9f), static_cast<float>(std::pow(10.0, -59.9f / 20.0)));
    EXPECT_EQ(gainForDecibels(0), 1.0f);
    EXPECT_NEAR(gainForDecibels(6), 1.9952623f, 1e-6);
    EXPECT_NEAR(gainForDecibels(-12), 0.25118864f, 1e-7);
}

}  // namespace

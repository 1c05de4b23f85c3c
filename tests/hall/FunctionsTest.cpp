// The Hall's own mathematics against the C library's, to the accuracy the
// coefficients need (a few units in the last place of a double, far below
// what a 32-bit coefficient keeps), and the values that must be exact.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "hall/Decibels.h"
#include "hall/HallKernelChoice.h"
#include "hall/Logarithm.h"
#include "hall/Trigonometry.h"
#include "tests/support/Kernels.h"

namespace {

using namespace hall;

// The library's reference is taken on the angle less its whole turns, which
// is exact; 2π times a large angle would round it by more than the error
// under test.
TEST(Trigonometry, AgreesWithTheLibraryOverManyTurns) {
    for (double turns = -3.1; turns < 3.1; turns += 0.000731) {
        const double radians = 2 * M_PI * (turns - std::round(turns));
        EXPECT_NEAR(sineOfTurns(turns), std::sin(radians), 1e-15) << turns;
        EXPECT_NEAR(cosineOfTurns(turns), std::cos(radians), 1e-15) << turns;
    }
    // The filters' corners: tan(π f / rate) from 10 Hz at 768 kHz to 0.45 of
    // the rate, relative accuracy.
    for (double turns = 6.5e-6; turns < 0.225; turns *= 1.01) {
        EXPECT_NEAR(tangentOfTurns(turns) / std::tan(2 * M_PI * turns), 1.0, 1e-14) << turns;
    }
    // The modulation's phases: whole 32-bit phase words.
    for (double word : {0.0, 1.0, 1234567.0, 2147483648.0, 4294967295.0}) {
        const double turns = word / 4294967296.0;
        EXPECT_NEAR(sineOfTurns(turns), std::sin(2 * M_PI * (turns - std::round(turns))), 1e-15) << word;
    }
}

// The batch form, plain and in every kernel this processor runs, against
// the single one, to the bit, over every eighth of a turn's edges, the whole
// turns and values up to the top of its range, in batches of odd lengths.
TEST(Trigonometry, SinesOfTurnsAreTheBitsOfSineOfTurns) {
    std::vector<double> turns;
    for (double eighth = 0; eighth <= 8; ++eighth) {
        for (double offset : {-1e-12, 0.0, 1e-12, 0.01}) turns.push_back(std::max(0.0, eighth / 8 + offset));
    }
    for (double t = 0.0001; t < 2147483648.0; t *= 1.37) turns.push_back(t);
    turns.push_back(2147483647.75);
    std::vector<void (*)(const double*, double*, int)> forms = {sinesOfTurns};
    for (simd::Kernel kernel : supportedKernels()) forms.push_back(hallKernels(kernel)->sines);
    for (auto* form : forms) {
        for (int count : {1, 15, 16, 17, static_cast<int>(turns.size())}) {
            std::vector<double> sines(static_cast<size_t>(count));
            form(turns.data(), sines.data(), count);
            for (int i = 0; i < count; ++i) {
                const double single = sineOfTurns(turns[i]);
                EXPECT_EQ(std::memcmp(&sines[i], &single, sizeof single), 0)
                    << turns[i] << " in a batch of " << count << ", form " << (form == sinesOfTurns ? -1 : 1);
            }
        }
    }
}

TEST(Trigonometry, QuarterTurnsAreExact) {
    EXPECT_EQ(sineOfTurns(0), 0.0);
    EXPECT_EQ(sineOfTurns(0.25), 1.0);
    EXPECT_EQ(cosineOfTurns(0.5), -1.0);
    EXPECT_EQ(sineOfTurns(0.75), -1.0);
    EXPECT_EQ(cosineOfTurns(1), 1.0);
    EXPECT_TRUE(std::isinf(tangentOfTurns(0.25)));
}

TEST(Logarithm, AgreesWithTheLibrary) {
    for (double x = 1e-300; x < 1e300; x *= 1.37) EXPECT_NEAR(naturalLog(x) / std::log(x), 1.0, 1e-15) << x;
    for (double x = 0.5; x < 2; x += 0.0013) EXPECT_NEAR(naturalLog(x), std::log(x), 3e-16) << x;
    EXPECT_EQ(naturalLog(1), 0.0);
    EXPECT_TRUE(std::isinf(naturalLog(0)) && naturalLog(0) < 0);
    EXPECT_TRUE(std::isnan(naturalLog(-1)));
    EXPECT_NEAR(powerRatioDb(2), 3.0102999566398120, 1e-14);
}

TEST(Decibels, PowersOfTenAndGains) {
    for (double x = -30; x < 30; x += 0.0371) EXPECT_NEAR(powerOfTen(x) / std::pow(10.0, x), 1.0, 2e-14) << x;
    EXPECT_EQ(powerOfTen(0), 1.0);
    // Over the whole range of doubles, where the argument's own rounding
    // grows with it, down into the subnormals, and beyond both ends.
    for (double x = -307; x < 308; x += 0.917) {
        EXPECT_NEAR(powerOfTen(x) / std::pow(10.0, x), 1.0, 2e-13) << x;
    }
    for (double x : {-310.3, -315.0, -320.1, -323.2}) {
        EXPECT_NEAR(powerOfTen(x), std::pow(10.0, x), 2 * std::numeric_limits<double>::denorm_min()) << x;
    }
    EXPECT_EQ(powerOfTen(-330), 0.0);
    EXPECT_TRUE(std::isinf(powerOfTen(310)));
    EXPECT_TRUE(std::isnan(powerOfTen(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_EQ(gainForDecibels(-60), 0.0f);
    EXPECT_EQ(gainForDecibels(0), 1.0f);
    EXPECT_EQ(gainForDecibels(-59.9f), static_cast<float>(std::pow(10.0, -59.9f / 20.0)));
    EXPECT_NEAR(gainForDecibels(6), 1.9952623f, 1e-6);
}

}  // namespace

// The network's delays: mutually prime lengths over an octave around the
// mean free path, rings that hold them at every rate up to 768 kHz, and a
// modulation that is a function of the frame alone.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "hall/LineLengths.h"
#include "hall/Modulation.h"
#include "tests/hall/HallHarness.h"

namespace {

using namespace hall;

struct Room {
    double size;
    int rate;
};

class LineLengthsFor : public testing::TestWithParam<Room> {};

TEST_P(LineLengthsFor, MutuallyPrimeOverAnOctaveAroundTheMeanFreePath) {
    const Room room = GetParam();
    uint32_t lengths[kLines];
    lineLengths(room.size, room.rate, 0x7fffffffu, lengths);
    const double path = 2.0 / 3.0 * room.size / 343.0 * room.rate;
    double logMean = 0;
    for (int i = 0; i < kLines; ++i) {
        for (int j = 0; j < i; ++j) {
            EXPECT_EQ(std::gcd(lengths[i], lengths[j]), 1u) << i << ", " << j;
        }
        if (i > 0) {
            EXPECT_GT(lengths[i], lengths[i - 1]);
        }
        logMean += std::log2(lengths[i] / path) / kLines;
    }
    EXPECT_NEAR(logMean, 0.0, 0.02) << "centred on the mean free path";
    const double octaves = std::log2(static_cast<double>(lengths[kLines - 1]) / lengths[0]);
    EXPECT_GT(octaves, 0.85);
    EXPECT_LT(octaves, 1.05);
}

INSTANTIATE_TEST_SUITE_P(Rooms, LineLengthsFor,
                         testing::Values(Room{25, 48000}, Room{5, 44100}, Room{60, 96000}, Room{60, 768000},
                                         Room{12.3, 22050}));

// 49 ms at 25 m, the mean of the lines as the engine holds them.
TEST(HallNetwork, TheDefaultRoomsMeanLineIsItsMeanFreePath) {
    auto hall = preparedHall(48000);
    double mean = 0;
    for (int i = 0; i < kLines; ++i) mean += hall->lineLength(i) / kLines;
    EXPECT_NEAR(mean / 48000, 0.0486, 0.001);
}

// The largest room at the highest rate the rings are sized for keeps its
// lengths; far beyond it they stop at the rings' end, still prime and
// distinct, and the engine's output stays finite.
TEST(HallNetwork, RingsHoldTheLargestRoomAt768kHz) {
    for (int rate : {768000, 2000000000}) {
        auto hall = preparedHall(rate, {{&DuskhavenHall::size, 60}});
        const Stereo out = runHall(*hall, impulse(4096), 1024);
        uint32_t unclamped[kLines];
        lineLengths(60, rate, 0x7fffffffu, unclamped);
        for (int i = 0; i < kLines; ++i) {
            if (rate == 768000) {
                EXPECT_EQ(hall->lineLength(i), unclamped[i]) << i;
            } else {
                EXPECT_LT(hall->lineLength(i), unclamped[i]) << i;
            }
        }
        for (size_t i = 0; i < out.size(); ++i) ASSERT_TRUE(std::isfinite(out.left[i] + out.right[i])) << rate;
    }
}

// The phase of each line's sine is its frame count times a fixed step,
// taken whole turns off: the same at frame 2^40 + n as a sine computed
// from the frame directly, with no history.
TEST(HallModulation, IsAFunctionOfTheFrameAlone) {
    LineModulation modulation;
    modulation.prepare(48000);
    LineModulation again;
    again.prepare(48000);
    for (uint64_t frame : {uint64_t{0}, uint64_t{12345}, (uint64_t{1} << 40) + 77, uint64_t{1} << 33}) {
        double values[kLines], same[kLines], later[kLines];
        modulation.at(nullptr, frame, values);
        again.at(nullptr, frame, same);
        modulation.at(nullptr, frame + 4800, later);
        for (int line = 0; line < kLines; ++line) {
            EXPECT_EQ(values[line], same[line]);
            EXPECT_LE(std::fabs(values[line]), 1.0);
            EXPECT_GT(std::fabs(values[line] - later[line]), 0.0) << "moves within 0.1 s";
        }
    }
    // Frames a whole number of 2^32 apart share their phase exactly.
    double values[kLines], turnedOn[kLines];
    modulation.at(nullptr, 1000, values);
    modulation.at(nullptr, 1000 + (uint64_t{1} << 32), turnedOn);
    for (int line = 0; line < kLines; ++line) EXPECT_EQ(values[line], turnedOn[line]);
}

}  // namespace

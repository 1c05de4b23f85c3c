// The tail's spectrum where it starts, with the project's band-level meter:
// its first 100 ms after the first sound, the cuts open (10 Hz and 20 kHz),
// Early at -60 so that the tail is heard alone (the early reflections still
// feed it), on the wet responses (Dry -60, Wet 0 dB) to an impulse on the
// left input and one on the right, judged as one field of four channels.
// Each case records its figure (worst_db, largest_move_db) in the test
// report: --gtest_output=json:FILE.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "acoustics/BandLevels.h"
#include "tests/hall/HallHarness.h"

namespace {

using H = DuskhavenHall;
constexpr int kRates[] = {44100, 48000, 96000};
constexpr double kWindowSeconds = 0.1;

struct Curve {
    const char* name;
    float decay, low, lowCrossover, high, highCrossover, size;
};

void PrintTo(const Curve& c, std::ostream* os) { *os << c.name; }

// A covering table, not the product: each row moves several things at once,
// the crossovers to both ends of their ranges, together and inward.
constexpr Curve kRooms[] = {
    {"Defaults", 2.5f, 1.2f, 250, 0.5f, 4000, 25},
    {"ShortestSteepLargest", 0.2f, 0.5f, 50, 0.1f, 16000, 60},
    {"ShortBoomyDarkTogether", 1, 2, 1000, 0.1f, 1000, 25},
    {"LongBrightLarge", 5, 0.5f, 100, 1, 8000, 60},
    {"LongestInwardLarge", 30, 1.2f, 500, 1, 2000, 60},
    {"DarkDefaults", 2.5f, 2, 250, 0.1f, 4000, 25},
    {"LongDarkTogetherLarge", 5, 2, 1000, 0.1f, 1000, 60},
    {"OneSecondThinLarge", 1, 0.5f, 250, 1, 4000, 60},
    {"ShortBoomyInward", 0.2f, 2, 500, 0.5f, 2000, 25},
    {"LongestDarkOutward", 30, 0.5f, 100, 0.1f, 8000, 25},
};
constexpr Curve kSmallRooms[] = {
    {"ShortestSmallest", 0.2f, 1.2f, 250, 0.5f, 4000, 5},
    {"LongestBoomyDarkSmall", 30, 2, 50, 0.1f, 16000, 5},
    {"ThinDarkSmallTogether", 2.5f, 0.5f, 1000, 0.1f, 1000, 5},
    {"OneSecondBoomySmallInward", 1, 2, 500, 1, 2000, 5},
    {"DefaultsAt10m", 2.5f, 1.2f, 250, 0.5f, 4000, 10},
};

// The start's band levels about their mean, with the row's Low and High
// decay as given.
std::vector<BandLevel> startLevels(int rate, const Curve& c, float low, float high) {
    std::vector<HallSetting> settings = wetOnly();
    settings.insert(settings.end(), {{&H::earlyDb, -60},
                                     {&H::lowCut, 10},
                                     {&H::highCut, 20000},
                                     {&H::decayTime, c.decay},
                                     {&H::lowDecay, low},
                                     {&H::lowCrossover, c.lowCrossover},
                                     {&H::highDecay, high},
                                     {&H::highCrossover, c.highCrossover},
                                     {&H::size, c.size}});
    // The pre-delay, the shortest line (84 ms at 60 m) and the window.
    const size_t frames = static_cast<size_t>(0.3 * rate);
    std::vector<float> field(4 * frames);
    for (int side = 0; side < 2; ++side) {
        auto hall = preparedHall(rate, settings);
        Stereo in = silentStereo(frames);
        (side == 0 ? in.left : in.right)[0] = 1;
        const Stereo out = runHall(*hall, in, 256);
        for (size_t i = 0; i < frames; ++i) {
            field[4 * i + 2 * side] = out.left[i];
            field[4 * i + 2 * side + 1] = out.right[i];
        }
    }
    const auto levels = octaveBandLevelsDb(field, 4, rate, 0, kWindowSeconds);
    if (!levels) ADD_FAILURE() << "no levels";
    return levels.value_or(std::vector<BandLevel>{});
}

std::string shown(const std::vector<BandLevel>& levels) {
    std::ostringstream text;
    for (const BandLevel& b : levels) text << " " << b.centreHz << " Hz " << b.db;
    return text.str();
}

using CurveAtRate = std::tuple<Curve, int>;
class HallTailStart : public FlushToZero, public testing::WithParamInterface<CurveAtRate> {};
class HallToneCorrection : public FlushToZero, public testing::WithParamInterface<CurveAtRate> {};

TEST_P(HallTailStart, IsWithin2dBOfFlatInEveryBand) {
    const auto [curve, rate] = GetParam();
    const std::vector<BandLevel> levels = startLevels(rate, curve, curve.low, curve.high);
    ASSERT_EQ(levels.size(), 7u);
    double worst = 0;
    for (const BandLevel& b : levels) {
        EXPECT_LE(std::fabs(b.db), 2.0) << b.centreHz << " Hz:" << shown(levels);
        worst = std::max(worst, std::fabs(b.db));
    }
    RecordProperty("worst_db", std::to_string(worst));
}

// What the correction answers for: against the same room with Low and High
// decay at 1 (one decay time everywhere, no correction), the same lines,
// feed and diffusion, so that whatever colour or scatter they give the
// start cancels, the curve moves no band by more than 1 dB.
TEST_P(HallToneCorrection, MovesNoBandOfTheStartMoreThan1dBFromAFlatCurve) {
    const auto [curve, rate] = GetParam();
    const std::vector<BandLevel> levels = startLevels(rate, curve, curve.low, curve.high);
    const std::vector<BandLevel> flat = startLevels(rate, curve, 1, 1);
    ASSERT_EQ(levels.size(), 7u);
    ASSERT_EQ(flat.size(), 7u);
    double largest = 0;
    for (size_t b = 0; b < levels.size(); ++b) {
        EXPECT_NEAR(levels[b].db, flat[b].db, 1.0)
            << levels[b].centreHz << " Hz, with the curve:" << shown(levels) << "; flat:" << shown(flat);
        largest = std::max(largest, std::fabs(levels[b].db - flat[b].db));
    }
    RecordProperty("largest_move_db", std::to_string(largest));
}

std::string caseName(const testing::TestParamInfo<CurveAtRate>& info) {
    return std::string(std::get<0>(info.param).name) + "At" + std::to_string(std::get<1>(info.param));
}

const auto kRoomCases = testing::Combine(testing::ValuesIn(kRooms), testing::ValuesIn(kRates));
const auto kSmallRoomCases = testing::Combine(testing::ValuesIn(kSmallRooms), testing::ValuesIn(kRates));

INSTANTIATE_TEST_SUITE_P(Rooms, HallTailStart, kRoomCases, caseName);
INSTANTIATE_TEST_SUITE_P(SmallRooms, HallTailStart, kSmallRoomCases, caseName);

INSTANTIATE_TEST_SUITE_P(Rooms, HallToneCorrection, kRoomCases, caseName);
INSTANTIATE_TEST_SUITE_P(SmallRooms, HallToneCorrection, kSmallRoomCases, caseName);

}  // namespace

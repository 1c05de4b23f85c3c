// Wet at 0 dB gives the input's power for steady pink noise, at every
// preset and across the ranges, and moving Decay time or Size at any speed
// never blasts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "acoustics/PinkNoise.h"
#include "acoustics/SteadyLevel.h"
#include "tests/hall/HallHarness.h"

namespace {

using H = DuskhavenHall;

Stereo split(const std::vector<float>& frames) {
    Stereo s = silentStereo(frames.size() / 2);
    for (size_t i = 0; i < s.size(); ++i) {
        s.left[i] = frames[2 * i];
        s.right[i] = frames[2 * i + 1];
    }
    return s;
}

// The rule's own conditions: the cuts open, full width, the wet alone.
std::vector<HallSetting> levelConditions(std::vector<HallSetting> settings) {
    settings.insert(settings.end(), {{&H::dryDb, -60}, {&H::wetDb, 0}, {&H::lowCut, 20}, {&H::highCut, 20000},
                                     {&H::widthPercent, 100}});
    return settings;
}

float settingOf(const std::vector<HallSetting>& settings, HallControl control, float otherwise) {
    float value = otherwise;
    for (const HallSetting& s : settings) {
        if (s.control == control) value = s.value;
    }
    return value;
}

// Over 10 s once the tail has built up, 0.35 RT60 (of the slowest region)
// + 1 s after the noise starts.
double wetLevelDb(int rate, const std::vector<HallSetting>& settings) {
    const double decay = settingOf(settings, &H::decayTime, 2.5f);
    const double slowest = decay * std::max({1.0f, settingOf(settings, &H::lowDecay, 1.2f),
                                             settingOf(settings, &H::highDecay, 0.5f)});
    const double start = 0.35 * slowest + 1;
    const std::vector<float> in = stereoPinkNoise(static_cast<size_t>((start + 10.1) * rate), rate, 17, 0.25);
    auto hall = preparedHall(rate, levelConditions(settings));
    const std::vector<float> out = interleaved(runHall(*hall, split(in), 1024));
    return relativePowerDb(out, in, 2, rate, start, start + 10).value();
}

struct LevelCase {
    const char* name;
    std::vector<HallSetting> settings;
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

class HallWetLevel : public FlushToZero, public testing::WithParamInterface<LevelCase> {};

TEST_P(HallWetLevel, IsTheInputsPowerWithin1_5dB) {
    for (int rate : {44100, 48000, 96000}) {
        EXPECT_NEAR(wetLevelDb(rate, GetParam().settings), 0.0, 1.5) << rate;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, HallWetLevel,
    testing::Values(LevelCase{"Defaults", {}},
                    LevelCase{"ShortestSmallest", {{&H::decayTime, 0.2f}, {&H::size, 5}}},
                    LevelCase{"ShortestLargest", {{&H::decayTime, 0.2f}, {&H::size, 60}}},
                    LevelCase{"LongestSmallest", {{&H::decayTime, 30}, {&H::size, 5}}},
                    LevelCase{"LongestLargest", {{&H::decayTime, 30}, {&H::size, 60}, {&H::lowDecay, 2}, {&H::highDecay, 1}}},
                    LevelCase{"SteepestCurve", {{&H::decayTime, 0.2f}, {&H::size, 60}, {&H::lowDecay, 0.5f}, {&H::highDecay, 0.1f}}},
                    LevelCase{"CrossoversTogether",
                              {{&H::decayTime, 1}, {&H::lowDecay, 2}, {&H::highDecay, 0.1f}, {&H::lowCrossover, 1000},
                               {&H::highCrossover, 1000}}},
                    LevelCase{"CrossoversApart",
                              {{&H::lowCrossover, 50}, {&H::highCrossover, 16000}, {&H::lowDecay, 0.5f}, {&H::highDecay, 0.1f}}},
                    LevelCase{"EarlyOnly", {{&H::earlyDb, 0}, {&H::diffusionPercent, 0}}},
                    LevelCase{"NoEarlyFullDiffusion", {{&H::earlyDb, -60}, {&H::diffusionPercent, 100}}},
                    LevelCase{"Unmodulated", {{&H::modulationPercent, 0}}},
                    LevelCase{"FullyModulated", {{&H::modulationPercent, 100}}}),
    [](const testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

class HallPresetLevel : public FlushToZero, public testing::WithParamInterface<HallPreset> {};

TEST_P(HallPresetLevel, IsTheInputsPowerWithin1_5dB) {
    std::vector<HallSetting> settings = presetSettings(GetParam());
    EXPECT_NEAR(wetLevelDb(48000, settings), 0.0, 1.5);
}

INSTANTIATE_TEST_SUITE_P(Presets, HallPresetLevel, testing::ValuesIn(kHallPresets),
                         [](const testing::TestParamInfo<HallPreset>& info) {
                             std::string name = info.param.label;
                             name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                             return name;
                         });

// ---- Moving Decay time or Size during steady noise ------------------------

struct Move {
    const char* name;
    HallControl control;
    float from, to;
    double seconds;  // 0: a jump; else a ramp written before every block
};

void PrintTo(const Move& m, std::ostream* os) { *os << m.name; }

class HallMove : public FlushToZero, public testing::WithParamInterface<Move> {};

// The loudest 10 ms from the move to a second after it ends is at most
// 2 dB above the loudest 10 ms of a steady second at either setting. Steady
// pink noise's own loudest 10 ms in a second lies 2 to 3.5 dB above its
// mean, by the draw of the noise alone, so it is against that, not the
// mean, that what a move adds can be told from chance.
TEST_P(HallMove, NeverRaisesThe10msLevelMoreThan2dBOverTheSteadyPeaks) {
    const Move move = GetParam();
    const int rate = 48000;
    const double slowest = move.control == &H::decayTime ? std::max(move.from, move.to) : 2.5;
    const double settle = 0.35 * slowest + 1;
    const double end = settle + move.seconds + 1;
    const double total = end + 0.35 * slowest + 1;
    const std::vector<float> in = stereoPinkNoise(static_cast<size_t>(total * rate), rate, 5, 0.25);
    std::vector<HallChange> changes = {{0, {{move.control, move.from}}}};
    const size_t block = 256;
    const size_t first = static_cast<size_t>(settle * rate) / block * block;
    const size_t steps = std::max<size_t>(1, static_cast<size_t>(move.seconds * rate) / block);
    for (size_t k = 1; k <= steps; ++k) {
        const float share = static_cast<float>(k) / static_cast<float>(steps);
        changes.push_back({first + (k - 1) * block, {{move.control, move.from + (move.to - move.from) * share}}});
    }
    auto hall = preparedHall(rate, levelConditions({}));
    const std::vector<float> out = interleaved(runHall(*hall, split(in), block, changes));
    const double before = loudestShortPowerDb(out, 2, rate, settle - 1, settle).value();
    const double after = loudestShortPowerDb(out, 2, rate, total - 1, total).value();
    const double loudest = loudestShortPowerDb(out, 2, rate, settle, end).value();
    EXPECT_LE(loudest, std::max(before, after) + 2) << "steady peaks " << before << " and " << after << " dB";
    RecordProperty("overshoot_db", std::to_string(loudest - std::max(before, after)));
}

INSTANTIATE_TEST_SUITE_P(
    Moves, HallMove,
    testing::Values(Move{"DecayShorterAtOnce", &H::decayTime, 30, 0.2f, 0}, Move{"DecayLongerAtOnce", &H::decayTime, 0.2f, 30, 0},
                    Move{"DecayShorterIn100ms", &H::decayTime, 20, 0.3f, 0.1},
                    Move{"DecayLongerIn1s", &H::decayTime, 0.3f, 20, 1.0},
                    Move{"SizeSmallerAtOnce", &H::size, 60, 5, 0}, Move{"SizeLargerAtOnce", &H::size, 5, 60, 0},
                    Move{"SizeSmallerIn50ms", &H::size, 60, 5, 0.05}, Move{"SizeLargerIn1s", &H::size, 5, 60, 1.0}),
    [](const testing::TestParamInfo<Move>& info) { return std::string(info.param.name); });

}  // namespace

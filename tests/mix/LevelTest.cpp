// Wet at 0 dB is the input's level: for two independent pink noises on the
// inputs, once the tail has built up (from 0.35 RT60 + 1 s after the noise
// starts, over 10 s), the wet's power is the input's within 1.5 dB at every
// setting; moving Decay time or Size during the noise never raises the
// wet's 10 ms level, from the move until the tail has settled (0.35 RT60 +
// 1 s after it), more than 3 dB above the louder of the two steady levels;
// and -12 dBFS RMS pink noise keeps at least 6 dB under the
// engine's clip at every Decay time and Size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "acoustics/PinkNoise.h"
#include "acoustics/SteadyLevel.h"
#include "mix/MixPresets.h"
#include "tests/mix/MixHarness.h"
#include "tests/support/FlushToZeroFixture.h"

namespace {

constexpr double kRmsAtMinus12 = 0.25118864;  // -12 dBFS

struct Steady {
    int rate;
    float decayTime, size, diffusion, crossFeed;
};

void PrintTo(const Steady& c, std::ostream* out) {
    *out << c.decayTime << " s, " << c.size << " ms, Diffusion " << c.diffusion << " %, Cross-feed " << c.crossFeed
         << " % at " << c.rate << " Hz";
}

Stereo pink(size_t frames, int rate) {
    const std::vector<float> both = stereoPinkNoise(frames, rate, 1, kRmsAtMinus12);
    Stereo signal = silentStereo(frames);
    for (size_t i = 0; i < frames; ++i) {
        signal.left[i] = both[2 * i];
        signal.right[i] = both[2 * i + 1];
    }
    return signal;
}

std::vector<float> interleaved(const Stereo& s) {
    std::vector<float> both(2 * s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        both[2 * i] = s.left[i];
        both[2 * i + 1] = s.right[i];
    }
    return both;
}

double decibels(double ratio) { return 10 * std::log10(ratio); }

std::unique_ptr<DuskhavenMix> wetAtZero(const Steady& c) {
    return preparedMix(c.rate, {{&DuskhavenMix::dryDb, -60},
                                {&DuskhavenMix::wetDb, 0},
                                {&DuskhavenMix::decayTime, c.decayTime},
                                {&DuskhavenMix::size, c.size},
                                {&DuskhavenMix::diffusionPercent, c.diffusion},
                                {&DuskhavenMix::crossFeedPercent, c.crossFeed}});
}

class WetLevel : public FlushToZero, public testing::WithParamInterface<Steady> {};

TEST_P(WetLevel, AtZeroDecibelsIsTheInputsPower) {
    const Steady c = GetParam();
    const double start = 0.35 * c.decayTime + 1, end = start + 10;
    const Stereo in = pink(static_cast<size_t>(end * c.rate) + 1, c.rate);
    auto mix = wetAtZero(c);
    const Stereo wet = runMix(*mix, in, 256);
    const auto level = relativePowerDb(interleaved(wet), interleaved(in), 2, c.rate, start, end);
    ASSERT_TRUE(level.has_value());
    EXPECT_NEAR(*level, 0, 1.5);
}

std::vector<Steady> steadyCases() {
    std::vector<Steady> all = {{44100, 2.5f, 80, 70, 30}, {48000, 2.5f, 80, 70, 30}, {96000, 2.5f, 80, 70, 30}};
    for (const MixPreset& p : kMixPresets) all.push_back({48000, p.decayTime, p.size, p.diffusion, p.crossFeed});
    const float corners[][2] = {{0.3f, 15}, {0.3f, 320}, {20, 320}, {60, 40}};
    for (const auto& corner : corners) {
        for (float diffusion : {0.0f, 100.0f}) {
            for (float crossFeed : {0.0f, 100.0f}) all.push_back({48000, corner[0], corner[1], diffusion, crossFeed});
        }
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(Settings, WetLevel, testing::ValuesIn(steadyCases()));

struct Move {
    float fromDecay, fromSize, toDecay, toSize;
    float glideSeconds;  // 0: at once
};

class LevelWhileMoving : public FlushToZero, public testing::WithParamInterface<Move> {};

void PrintTo(const Move& m, std::ostream* out) {
    *out << m.fromDecay << " s, " << m.fromSize << " ms to " << m.toDecay << " s, " << m.toSize << " ms over "
         << m.glideSeconds << " s";
}

// The control moves in steps of 10 ms, as host automation does.
TEST_P(LevelWhileMoving, NeverRisesThreeDecibelsAboveTheLouderSteadyLevel) {
    const Move m = GetParam();
    constexpr int kRate = 48000;
    const size_t moveAt = static_cast<size_t>((0.35 * m.fromDecay + 1 + 3) * kRate);
    const size_t moveEnd = moveAt + static_cast<size_t>(m.glideSeconds * kRate);
    const size_t settledAt = moveEnd + static_cast<size_t>((0.35 * m.toDecay + 1) * kRate);
    const size_t end = settledAt + 10 * kRate;
    std::vector<ControlChange> changes;
    const size_t steps = std::max<size_t>(1, (moveEnd - moveAt) / (kRate / 100));
    for (size_t k = 1; k <= steps; ++k) {
        const float f = static_cast<float>(k) / static_cast<float>(steps);
        changes.push_back({moveAt + (moveEnd - moveAt) * (k - 1) / steps,
                           {{&DuskhavenMix::decayTime, m.fromDecay + (m.toDecay - m.fromDecay) * f},
                            {&DuskhavenMix::size, m.fromSize + (m.toSize - m.fromSize) * f}}});
    }
    auto mix = wetAtZero({kRate, m.fromDecay, m.fromSize, 70, 30});
    const std::vector<float> wet = interleaved(runMix(*mix, pink(end, kRate), 256, changes));
    const auto seconds = [](size_t frame) { return static_cast<double>(frame) / kRate; };
    const auto before = powerDb(wet, 2, kRate, seconds(moveAt) - 3, seconds(moveAt));
    const auto after = powerDb(wet, 2, kRate, seconds(settledAt), seconds(end));
    // Over the move and the tail's settling: steady noise's own 10 ms level
    // strays above its mean by up to 3.2 dB somewhere in a 13 s stretch.
    const auto loudest = loudestShortPowerDb(wet, 2, kRate, seconds(moveAt), seconds(settledAt));
    ASSERT_TRUE(before && after && loudest);
    EXPECT_LE(*loudest - std::max(*before, *after), 3.0);
}

INSTANTIATE_TEST_SUITE_P(Moves, LevelWhileMoving,
                         testing::Values(Move{2.5f, 80, 0.3f, 80, 0}, Move{20, 320, 0.3f, 320, 0},
                                         Move{0.3f, 320, 20, 320, 0}, Move{2.5f, 15, 2.5f, 320, 0},
                                         Move{2.5f, 320, 2.5f, 15, 0}, Move{60, 15, 0.3f, 320, 0},
                                         Move{20, 320, 0.3f, 320, 0.5f}, Move{0.3f, 80, 10, 80, 2}));

class Headroom : public FlushToZero {};

// The echoes at the engine's output are the wet over the make-up; the
// engine's output adds the direct term, five times the scaled input.
TEST_F(Headroom, MinusTwelveDbfsPinkNoiseStaysSixDecibelsUnderTheEnginesClip) {
    constexpr int kRate = 48000;
    const float corners[][2] = {{60, 15}, {60, 320}, {0.2f, 15}, {0.2f, 320}, {2.5f, 80}};
    for (const auto& corner : corners) {
        const Steady c{kRate, corner[0], corner[1], 100, 0};
        const Stereo in = pink(static_cast<size_t>((0.35 * c.decayTime + 3) * kRate), kRate);
        auto mix = wetAtZero(c);
        const Stereo wet = runMix(*mix, in, 256);
        float echoes = 0, input = 0;
        for (size_t i = 0; i < wet.size(); ++i) {
            echoes = std::max({echoes, std::fabs(wet.left[i]), std::fabs(wet.right[i])});
            input = std::max({input, std::fabs(in.left[i]), std::fabs(in.right[i])});
        }
        const double peak = echoes / mix->makeUpNow() + 5 * input * DuskhavenMix::kInputGain;
        EXPECT_LT(decibels(peak * peak), -6.0) << c.decayTime << " s, " << c.size << " ms";
    }
}

}  // namespace

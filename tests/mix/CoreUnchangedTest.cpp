// With nothing around it switched on, Duskhaven Mix's wet signal is
// Duskhaven's output less the output of a second Duskhaven at Decay 0 (whose
// combs pass their input on and nothing more), both given the same input
// and primed alike, within the clip, scaled by the make-up gain: the
// engine's echoes alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/Duskhaven.h"
#include "tests/mix/MixHarness.h"
#include "tests/support/FlushToZeroFixture.h"
#include "tests/support/SameBits.h"
#include "tests/support/WhiteNoise.h"

namespace {

struct Case {
    int rate;
    float decayTime, size;
    float level;  // of the burst; loud enough, it drives every clip
};

class CoreUnchanged : public FlushToZero, public testing::WithParamInterface<Case> {};

// Duskhaven run on silence until its smoothing stands still, as the Mix
// primes its engine.
void settle(Duskhaven& engine) {
    Stereo quiet = silentStereo(1);
    float* out[2] = {quiet.left.data(), quiet.right.data()};
    for (int frames = 0; frames < 1 << 18; ++frames) {
        const float decayBefore = engine.smoothDecay[0], roomBefore = engine.smoothRoom[0];
        const float* in[2] = {quiet.left.data(), quiet.right.data()};
        engine.processPlain(1, in, out);
        if (engine.smoothDecay[0] == decayBefore && engine.smoothRoom[0] == roomBefore) return;
    }
    FAIL() << "the smoothing never settled";
}

Stereo burstThenSilence(int rate, float level) {
    Stereo signal = silentStereo(static_cast<size_t>(rate));
    WhiteNoise noise(7, level);
    for (size_t i = 0; i < signal.size() / 4; ++i) {
        signal.left[i] = noise.next();
        signal.right[i] = signal.left[(i * 7) % (i + 1)] * -0.5f;
    }
    return signal;
}

// Duskhaven primed as the Mix primes its engine, with the Mix's engine
// values except for `decay`.
std::unique_ptr<Duskhaven> primedLike(const Duskhaven& inside, int rate, float decay) {
    auto engine = std::make_unique<Duskhaven>();
    engine->prepare(rate);
    engine->decay = decay;
    engine->roomSize = inside.roomSize;
    engine->tailLevel = inside.tailLevel;
    settle(*engine);
    return engine;
}

Stereo render(Duskhaven& engine, const Stereo& input) {
    Stereo out = silentStereo(input.size());
    const float* in[2] = {input.left.data(), input.right.data()};
    float* to[2] = {out.left.data(), out.right.data()};
    engine.process(static_cast<int>(input.size()), in, to);
    return out;
}

TEST_P(CoreUnchanged, WetIsDuskhavenLessItsResponseAtDecayZero) {
    const Case c = GetParam();
    std::vector<Setting> settings = bareWet();
    settings.push_back({&DuskhavenMix::decayTime, c.decayTime});
    settings.push_back({&DuskhavenMix::size, c.size});
    auto mix = preparedMix(c.rate, settings);
    const Stereo input = burstThenSilence(c.rate, c.level);
    const Stereo wet = runMix(*mix, input, 256);

    const Stereo full = render(*primedLike(mix->reverb(), c.rate, mix->reverb().decay), input);
    const Stereo direct = render(*primedLike(mix->reverb(), c.rate, 0), input);
    Stereo expected = silentStereo(input.size());
    const float scale = mix->makeUpNow();
    for (size_t i = 0; i < expected.size(); ++i) {
        expected.left[i] = std::clamp(full.left[i] - direct.left[i], -1.0f, 1.0f) * scale;
        expected.right[i] = std::clamp(full.right[i] - direct.right[i], -1.0f, 1.0f) * scale;
        // Where both engines give a zero, its sign may differ between a comb
        // at feedback 0 and the direct term alone; the value may not.
        if (wet.left[i] == 0 && expected.left[i] == 0) expected.left[i] = wet.left[i];
        if (wet.right[i] == 0 && expected.right[i] == 0) expected.right[i] = wet.right[i];
    }
    EXPECT_TRUE(sameBits(expected, wet));
}

INSTANTIATE_TEST_SUITE_P(Settings, CoreUnchanged,
                         testing::Values(Case{48000, 2.5f, 80, 0.5f}, Case{44100, 0.3f, 15, 0.5f},
                                         Case{96000, 30, 320, 0.5f}, Case{48000, 60, 15, 0.5f},
                                         Case{48000, 2.5f, 80, 400}));

// The engine values themselves, against the mapping computed here: the
// longest comb the nearest whole number of samples to the Size, the feedback
// that comb's 60 dB fall in 1.25 times the Decay time, the input gain 1/128.
TEST(MixMapping, EngineValuesFollowSizeAndDecayTime) {
    struct Row {
        int rate;
        float decayTime, size;
    } rows[] = {{48000, 2.5f, 80}, {44100, 0.3f, 15}, {96000, 30, 320}, {96000, 1, 15}, {44100, 60, 320}};
    for (const Row& row : rows) {
        auto mix = preparedMix(row.rate, {{&DuskhavenMix::decayTime, row.decayTime}, {&DuskhavenMix::size, row.size}});
        Stereo quiet = silentStereo(1);
        runMix(*mix, quiet, 1);
        const double longest = std::min(std::max(std::round(row.size * row.rate / 1000.0), 628.0), 31371.0);
        const double feedback = std::pow(10.0, -3 * longest / (1.25 * row.decayTime * row.rate));
        const Duskhaven& engine = mix->reverb();
        EXPECT_NEAR(engine.decay, feedback, 1e-6) << row.rate << " Hz, " << row.decayTime << " s";
        EXPECT_NEAR(engine.roomSize * 2 * 3137, longest - 0.5, 5e-3) << row.rate << " Hz, " << row.size << " ms";
        EXPECT_EQ(engine.tailLevel, 1.0f / 128);
        // Settled, the smoothing gives that longest comb or a neighbour.
        const float delayScale = engine.clampedRoom[0] + engine.clampedRoom[1];
        const double delay = std::trunc(3137.0f * delayScale) + 1;
        EXPECT_NEAR(delay, longest, 3) << row.rate << " Hz, " << row.size << " ms";
    }
}

}  // namespace

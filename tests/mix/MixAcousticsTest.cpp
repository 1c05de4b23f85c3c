// What the decay meter and the echo-density measure read on Duskhaven Mix's
// impulse responses: the Decay time control is the RT60, and full Diffusion
// turns every preset's cloud of echoes into a dense tail.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "acoustics/EchoDensity.h"
#include "acoustics/EnergyDecay.h"
#include "mix/MixPresets.h"
#include "tests/mix/MixHarness.h"
#include "tests/support/FlushToZeroFixture.h"

namespace {

std::vector<float> interleaved(const Stereo& s) {
    std::vector<float> frames(2 * s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        frames[2 * i] = s.left[i];
        frames[2 * i + 1] = s.right[i];
    }
    return frames;
}

// The wet impulse response, long enough for the decay to fall well past the
// -25 dB end of the T20 fit.
Stereo wetResponse(int rate, std::vector<Setting> settings, float decayTime) {
    settings.push_back({&DuskhavenMix::dryDb, -60});
    settings.push_back({&DuskhavenMix::wetDb, 0});
    auto mix = preparedMix(rate, settings);
    const double seconds = std::max(1.0, 0.75 * decayTime + 1);
    return runMix(*mix, impulse(static_cast<size_t>(seconds * rate)), 512);
}

// T20 as the demo measures it: the decay curve from the first non-zero frame.
std::optional<double> t20(const Stereo& response, int rate) {
    std::vector<double> energy = frameEnergy(interleaved(response), 2);
    energy.erase(energy.begin(), std::find_if(energy.begin(), energy.end(), [](double e) { return e > 0; }));
    const auto fit = fitDecay(schroederCurveDb(energy), rate, -5, -25);
    if (!fit) return std::nullopt;
    return fit->rt60Seconds;
}

struct DecayCase {
    float decayTime, size, diffusion;
    int rate;
};

class DecayTime : public FlushToZero, public testing::WithParamInterface<DecayCase> {};

TEST_P(DecayTime, MeasuresWithinTenPercentOfTheControl) {
    const DecayCase c = GetParam();
    const Stereo response = wetResponse(c.rate,
                                        {{&DuskhavenMix::decayTime, c.decayTime},
                                         {&DuskhavenMix::size, c.size},
                                         {&DuskhavenMix::diffusionPercent, c.diffusion}},
                                        c.decayTime);
    const std::optional<double> measured = t20(response, c.rate);
    ASSERT_TRUE(measured);
    EXPECT_NEAR(*measured / c.decayTime, 1.0, 0.10) << "measured " << *measured << " s";
}

// Decay times from 0.3 to 30 s at ten times the Size and more, the corners
// included: the shortest decays at the smallest ratio, where diffusion would
// matter most.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecayTime,
    testing::Values(DecayCase{0.3f, 30, 100, 48000}, DecayCase{0.3f, 30, 0, 44100}, DecayCase{0.3f, 15, 50, 96000},
                    DecayCase{0.45f, 30, 75, 44100}, DecayCase{1, 100, 100, 96000}, DecayCase{2.5f, 80, 70, 48000},
                    DecayCase{3.2f, 320, 100, 44100}, DecayCase{8, 150, 25, 96000}, DecayCase{30, 15, 100, 48000},
                    DecayCase{30, 320, 0, 96000}, DecayCase{20, 250, 100, 44100}));

class PresetDensity : public FlushToZero, public testing::WithParamInterface<MixPreset> {};

Stereo presetResponse(const MixPreset& preset, float diffusion) {
    return wetResponse(48000,
                       {{&DuskhavenMix::decayTime, preset.decayTime},
                        {&DuskhavenMix::size, preset.size},
                        {&DuskhavenMix::preDelayMs, preset.preDelay},
                        {&DuskhavenMix::crossFeedPercent, preset.crossFeed},
                        {&DuskhavenMix::diffusionPercent, diffusion}},
                       0.7f);
}

TEST_P(PresetDensity, SeparateEchoesWithoutDiffusionADenseTailWithFull) {
    const MixPreset& preset = GetParam();
    const EchoDensity sparse = measureEchoDensity(interleaved(presetResponse(preset, 0)), 2, 48000);
    const EchoDensity dense = measureEchoDensity(interleaved(presetResponse(preset, 100)), 2, 48000);
    EXPECT_LT(sparse.mean, 0.2);
    EXPECT_GE(dense.mean, 0.9);
}

INSTANTIATE_TEST_SUITE_P(Presets, PresetDensity, testing::ValuesIn(kMixPresets),
                         [](const testing::TestParamInfo<MixPreset>& info) {
                             std::string name = info.param.label;
                             name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                             return name;
                         });

class MixPresets : public FlushToZero {};

// The presets' own decay times hold too, at their own diffusion.
TEST_F(MixPresets, DecayTimesMeasureAsSet) {
    for (const MixPreset& preset : kMixPresets) {
        const Stereo response = wetResponse(48000,
                                            {{&DuskhavenMix::decayTime, preset.decayTime},
                                             {&DuskhavenMix::size, preset.size},
                                             {&DuskhavenMix::preDelayMs, preset.preDelay},
                                             {&DuskhavenMix::crossFeedPercent, preset.crossFeed},
                                             {&DuskhavenMix::diffusionPercent, preset.diffusion}},
                                            preset.decayTime);
        const std::optional<double> measured = t20(response, 48000);
        ASSERT_TRUE(measured) << preset.label;
        EXPECT_NEAR(*measured / preset.decayTime, 1.0, 0.10) << preset.label << ": " << *measured << " s";
    }
}

}  // namespace

// Duskhaven Mix's output over a long, varied programme, reduced to a digest
// of its bits that was taken once and is kept here: any change to the Mix's
// arithmetic, however it is organised, must leave every output bit alone.
// The programme moves every control (ramps, jumps, mid-glide changes), goes
// through every preset, both toggles and Diffusion into and out of 0, at a
// low and a high rate, in blocks of changing length, processed in place, by
// every kernel this processor runs.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <string>
#include <vector>

#include "mix/MixPresets.h"
#include "tests/mix/MixHarness.h"
#include "tests/support/FlushToZeroFixture.h"
#include "tests/support/Kernels.h"
#include "tests/support/SampleDigest.h"
#include "tests/support/WhiteNoise.h"

namespace {

using Kernel = Duskhaven::Kernel;

class GoldenDigest : public FlushToZero, public testing::WithParamInterface<Kernel> {};

// Noise bursts over a sine pair, with stretches of silence for the tails.
Stereo programme(size_t frames, int rate) {
    Stereo signal = sine(frames, 220, rate, 0.2f);
    WhiteNoise noise(5, 0.25f);
    for (size_t i = 0; i < frames; ++i) {
        const size_t phase = i % static_cast<size_t>(rate);
        if (phase > static_cast<size_t>(rate) * 3 / 5) {
            signal.left[i] = signal.right[i] = 0;
        } else if (phase < static_cast<size_t>(rate) / 20) {
            signal.left[i] += noise.next();
            signal.right[i] -= noise.next() * 0.5f;
        }
    }
    return signal;
}

// Every preset in turn, each followed by changes to everything else, then a
// ramp over Size and Decay time that keeps the engine's delays moving.
std::vector<ControlChange> automation(int rate) {
    std::vector<ControlChange> changes;
    size_t at = 700;
    const auto second = static_cast<size_t>(rate);
    int turn = 0;
    for (const MixPreset& preset : kMixPresets) {
        changes.push_back({at,
                           {{&DuskhavenMix::decayTime, preset.decayTime},
                            {&DuskhavenMix::size, preset.size},
                            {&DuskhavenMix::preDelayMs, preset.preDelay},
                            {&DuskhavenMix::diffusionPercent, preset.diffusion},
                            {&DuskhavenMix::crossFeedPercent, preset.crossFeed}}});
        const float level = static_cast<float>(turn % 3);
        changes.push_back(
            {at + second / 7, {{&DuskhavenMix::dryDb, -6 * level}, {&DuskhavenMix::wetDb, 2 - 4 * level}}});
        changes.push_back({at + second / 7 + 311, {{&DuskhavenMix::diffusionPercent, turn % 2 ? 0.0f : 100.0f}}});
        changes.push_back({at + second / 4, {{&DuskhavenMix::freeze, turn % 3 == 1 ? 1.0f : 0.0f},
                                             {&DuskhavenMix::crossFeedPercent, 100 - preset.crossFeed}}});
        changes.push_back({at + second / 3, {{&DuskhavenMix::enabled, turn % 4 == 2 ? 0.0f : 1.0f},
                                             {&DuskhavenMix::preDelayMs, preset.preDelay + 40}}});
        changes.push_back({at + second / 3 + 257, {{&DuskhavenMix::preDelayMs, preset.preDelay + 3}}});
        at += second / 2 + 129;
        ++turn;
    }
    changes.push_back({at, {{&DuskhavenMix::enabled, 1}, {&DuskhavenMix::freeze, 0}, {&DuskhavenMix::dryDb, -60},
                            {&DuskhavenMix::wetDb, 0}, {&DuskhavenMix::diffusionPercent, 70}}});
    for (int step = 0; step < 60; ++step) {
        at += 397;
        changes.push_back({at, {{&DuskhavenMix::size, 20 + 5.0f * step}, {&DuskhavenMix::decayTime, 0.3f + step},
                                {&DuskhavenMix::diffusionPercent, 100 - 1.5f * step}}});
    }
    return changes;
}

uint64_t programmeDigest(Kernel kernel, int rate) {
    const std::vector<ControlChange> changes = automation(rate);
    const size_t frames = changes.back().frame + static_cast<size_t>(rate);
    Stereo signal = programme(frames, rate);
    auto mix = preparedMix(rate);
    const size_t lengths[] = {1, 64, 173, 256, 1000, 31};
    size_t next = 0;
    for (size_t done = 0, turn = 0; done < frames; ++turn) {
        while (next < changes.size() && changes[next].frame <= done) {
            for (const Setting& s : changes[next].settings) (*mix).*s.control = s.value;
            ++next;
        }
        size_t end = std::min(frames, done + lengths[turn % std::size(lengths)]);
        if (next < changes.size()) end = std::min(end, changes[next].frame);
        float* io[2] = {signal.left.data() + done, signal.right.data() + done};
        mix->processWith(kernel, static_cast<int>(end - done), io, io);
        done = end;
    }
    return digestOf(signal);
}

TEST_P(GoldenDigest, OutputBitsAreThoseOfTheTakenDigest) {
    const struct {
        int rate;
        uint64_t digest;
    } kCases[] = {{44100, 0xc337e769f0451a62u}, {96000, 0xaf41ba7420676a49u}};
    for (const auto& c : kCases) {
        const uint64_t digest = programmeDigest(GetParam(), c.rate);
        EXPECT_EQ(digest, c.digest) << "at " << c.rate << " Hz the digest is 0x" << std::hex << digest;
    }
}

std::string nameOf(const testing::TestParamInfo<Kernel>& info) { return kernelName(info.param); }

// Where the architecture has none, the plain build.
INSTANTIATE_TEST_SUITE_P(Kernels, GoldenDigest, testing::ValuesIn(kernelsOrPlain()), nameOf);

}  // namespace

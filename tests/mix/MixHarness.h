#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "mix/DuskhavenMix.h"
#include "tests/support/Stereo.h"

// Duskhaven Mix as the audio cycle drives it: control values written before
// a block, process over the block. Its tests run in run's floating-point mode
// (FlushToZero, tests/support/FlushToZeroFixture.h).

Stereo impulse(size_t frames, float level = 0.125f);  // one frame on both channels, at frame 0
Stereo sine(size_t frames, double hz, int rate, float level);

using MixControl = float DuskhavenMix::*;
struct Setting {
    MixControl control;
    float value;
};
// Settings written before the block that starts at `frame`.
struct ControlChange {
    size_t frame;
    std::vector<Setting> settings;
};

// Dry off, Wet 0 dB, nothing delayed or fed across, no diffusion: the output
// is the engine's output times the make-up gain.
std::vector<Setting> bareWet();

std::unique_ptr<DuskhavenMix> preparedMix(int rate, const std::vector<Setting>& settings = {});

// Runs `input` through `mix` in blocks of `blockLength`, also cut where a
// control change falls, as hosts split blocks at automation events.
Stereo runMix(DuskhavenMix& mix, const Stereo& input, size_t blockLength,
              const std::vector<ControlChange>& changes = {});

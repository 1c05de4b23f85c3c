#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "hall/DuskhavenHall.h"
#include "hall/HallPresets.h"
#include "simd/Kernel.h"
#include "tests/mix/MixHarness.h"
#include "tests/support/FlushToZeroFixture.h"
#include "tests/support/SameBits.h"

// Duskhaven Hall as the audio cycle drives it: control values written before
// a block, process over the block. The stereo buffers, the bit comparison
// and the flush-to-zero fixture are the Mix's.

using HallControl = float DuskhavenHall::*;
struct HallSetting {
    HallControl control;
    float value;
};
// Settings written before the block that starts at `frame`.
struct HallChange {
    size_t frame;
    std::vector<HallSetting> settings;
};

// Dry off and Wet at 0 dB: the output is the wet alone, at its own level.
std::vector<HallSetting> wetOnly();

// Its label, in test names and messages.
void PrintTo(const HallPreset& preset, std::ostream* os);

// Every control a preset sets.
std::vector<HallSetting> presetSettings(const HallPreset& preset);

std::unique_ptr<DuskhavenHall> preparedHall(int rate, const std::vector<HallSetting>& settings = {});

// Runs `input` through `hall` in blocks of `blockLength`, also cut where a
// change falls, as hosts split blocks at automation events.
Stereo runHall(DuskhavenHall& hall, const Stereo& input, size_t blockLength,
               const std::vector<HallChange>& changes = {});

// The wet response to a unit impulse at frame 0 (on the left alone, or on
// both channels), `seconds` long, rendered in blocks of 256.
Stereo wetImpulseResponse(int rate, const std::vector<HallSetting>& settings, double seconds,
                          bool leftOnly = false);

// Frames interleaved, as the meters read them.
std::vector<float> interleaved(const Stereo& signal);

// The Hall's process as the plain code or one kernel this processor runs.
struct HallForm {
    bool plain;
    simd::Kernel kernel;  // unless plain
};
// The plain code, then every kernel this processor runs.
std::vector<HallForm> everyHallForm();
void PrintTo(const HallForm& form, std::ostream* os);
std::string hallFormName(const HallForm& form);
void processAs(const HallForm& form, DuskhavenHall& hall, int count, const float* const* inputs,
               float* const* outputs);

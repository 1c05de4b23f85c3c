#pragma once

#include "engine/PresetField.h"
#include "mix/MixControlLabels.h"

// Duskhaven Mix's factory presets. None sets Dry, Wet, Freeze or Enabled, so
// loading one never moves the mix. The first six are Duskhaven's own
// characters in these units: the Size is the longest comb of Duskhaven's
// preset at 48 kHz (15 ms for Tin Box, the shortest Size) and the Decay time
// what its response measures there.
struct MixPreset {
    const char* label;
    float decayTime;  // s
    float size;       // ms
    float preDelay;   // ms
    float diffusion;  // %
    float crossFeed;  // %
    const char* comment;
};

inline constexpr MixPreset kMixPresets[] = {
    {"Small Room", 0.41f, 39.0f, 0.0f, 60.0f, 30.0f, "Duskhaven's Small Room, dense: a booth or a small room."},
    {"Tin Box", 0.69f, 15.0f, 0.0f, 20.0f, 30.0f, "Duskhaven's Tin Box: the smallest size, a metallic ring."},
    {"Chamber", 0.97f, 65.0f, 5.0f, 70.0f, 30.0f,
     "Duskhaven's Chamber, dense: about a second, for voices and drums."},
    {"Concert Hall", 2.5f, 105.0f, 20.0f, 80.0f, 40.0f, "Duskhaven's Concert Hall, dense: a hall of 2.5 s."},
    {"Long Hall", 6.2f, 170.0f, 30.0f, 60.0f, 40.0f, "Duskhaven's Long Hall: a large space of about 6 s."},
    {"Near Freeze", 37.0f, 131.0f, 0.0f, 80.0f, 50.0f,
     "Duskhaven's Near Freeze: a tail that hangs for over half a minute, a drone bed."},
    {"Vocal Plate", 1.8f, 45.0f, 25.0f, 100.0f, 60.0f,
     "A bright, fully diffused short tail behind a voice, with a little pre-delay to keep the words clear."},
    {"Drum Room", 0.6f, 30.0f, 0.0f, 85.0f, 40.0f, "A short, dense room around a kit."},
    {"Ambient Wash", 12.0f, 250.0f, 60.0f, 100.0f, 80.0f, "A long, wide, fully diffused wash for pads and guitars."},
};

inline constexpr PresetField<MixPreset> kMixPresetFields[] = {
    {kMixDecayTimeLabel, &MixPreset::decayTime}, {kMixSizeLabel, &MixPreset::size},
    {kMixPreDelayLabel, &MixPreset::preDelay},   {kMixDiffusionLabel, &MixPreset::diffusion},
    {kMixCrossFeedLabel, &MixPreset::crossFeed},
};

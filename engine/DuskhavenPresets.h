#pragma once

#include "engine/DuskhavenControlLabels.h"
#include "engine/PresetField.h"

// Duskhaven's factory presets. Decay is the comb feedback gain itself, so it
// sets the reverberation time together with Roomsize (the comb lengths): the
// longest comb, d = trunc(3137 × 2 × r) + 1 samples with r the smoothed
// Roomsize held within 0.1 to 5, falls 60 dB in 3 × d / -log10(Decay)
// samples, and the shorter ones sooner. r settles just below the value set,
// so d is 1883 samples for Small Room, 3137 for Chamber, 5020 for Concert
// Hall, 8156 for Long Hall, 6274 for Near Freeze and 628 for Tin Box. Tail
// level only scales what enters the combs: here it brings the demo phrase,
// peaking at -18 dBFS, out near -6 dBFS, and lower for the long tails, which
// keep piling up energy under sustained input. The RT60 in each comment is
// what scripts/demo.sh measures on the preset's impulse response (T20).
struct DuskhavenPreset {
    const char* label;
    float decay;
    float roomSize;
    float tailLevel;
    const char* comment;
};

inline constexpr DuskhavenPreset kDuskhavenPresets[] = {
    {"Small Room", 0.6f, 0.3f, 0.7f, "A short ambience, RT60 about 0.4 s at 48 kHz: a booth or a small room."},
    {"Chamber", 0.7f, 0.5f, 0.7f, "About one second of decay at 48 kHz: a live chamber for voices and drums."},
    {"Concert Hall", 0.8f, 0.8f, 0.7f, "A hall: RT60 about 2.5 s at 48 kHz."},
    {"Long Hall", 0.86f, 1.3f, 0.6f, "A large space, RT60 about 6 s at 48 kHz, with distinct early echoes."},
    {"Near Freeze", 0.98f, 1.0f, 0.3f,
     "Feedback just below one: the tail hangs for over half a minute (RT60 about 37 s at 48 kHz), a drone bed."},
    {"Tin Box", 0.9f, 0.1f, 0.5f,
     "The combs at their shortest: a metallic, pitched ring, RT60 about 0.7 s at 48 kHz."},
};

inline constexpr PresetField<DuskhavenPreset> kDuskhavenPresetFields[] = {
    {kDecayLabel, &DuskhavenPreset::decay},
    {kRoomsizeLabel, &DuskhavenPreset::roomSize},
    {kTailLevelLabel, &DuskhavenPreset::tailLevel},
};

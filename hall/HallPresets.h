/*
 * Holds the factory presets as a constant table of plain numbers, together with a second table
 * that ties each number to the label of the control it sets. The rows are filled by position and
 * the second table by member pointer, so the struct, the rows and the labels have to change
 * together.
 */
#pragma once

#include "engine/PresetField.h"
#include "hall/HallControlLabels.h"

// Duskhaven Hall's factory presets. None sets Dry, Wet, Freeze or Enabled,
// so loading one never moves the mix.
struct HallPreset {
    const char* label;
    float early;          // dB
    float preDelay;       // ms
    float size;           // m
    float decayTime;      // s
    // A ratio, not a time: Concert Hall's 1.3 on 2.4 s means 3.12 s for the lows, and its
    // highDecay of 0.5 means 1.2 s for the highs. Changing decayTime therefore scales all three.
    float lowDecay;       // × decay time
    float lowCrossover;   // Hz
    float highDecay;      // × decay time
    float highCrossover;  // Hz
    float diffusion;      // %
    float modulation;     // %
    float width;          // %
    float lowCut;         // Hz
    float highCut;        // Hz
    // Descriptive text, like label, so neither appears among the fields below.
    const char* comment;
};

// Values follow the struct's member order. Leaving out a number puts the closing text on a float
// and fails to compile, but two swapped numbers compile unnoticed.
inline constexpr HallPreset kHallPresets[] = {
    {"Small Room", -4, 4, 8, 0.6f, 1.1f, 250, 0.6f, 5000, 75, 20, 90, 20, 16000,
     "A small, lively room close around the source."},
    {"Large Room", -5, 8, 16, 1.2f, 1.1f, 250, 0.55f, 4500, 80, 25, 100, 20, 16000,
     "A large room: rehearsal space or studio live room."},
    {"Drum Room", -3, 2, 10, 0.8f, 0.9f, 200, 0.7f, 6000, 90, 15, 100, 60, 18000,
     "A tight, dense room for drums, its lows kept short."},
    {"Vocal Plate", -30, 25, 12, 1.8f, 0.8f, 300, 0.8f, 6000, 100, 40, 100, 120, 14000,
     "A bright, smooth plate character for voices, no early reflections."},
    {"Drum Plate", -30, 5, 9, 1.2f, 0.7f, 300, 0.75f, 7000, 100, 25, 100, 100, 16000,
     "A short, dense plate character for snare and toms."},
    {"Chamber", -6, 10, 14, 1.4f, 1.2f, 300, 0.6f, 4000, 85, 25, 100, 20, 16000,
     "A warm echo chamber of hard walls, about a second and a half."},
    {"Bright Chamber", -6, 8, 12, 1.1f, 1.0f, 250, 0.9f, 8000, 85, 25, 100, 40, 20000,
     "A chamber whose highs last nearly as long as its mids."},
    {"Concert Hall", -6, 20, 30, 2.4f, 1.3f, 250, 0.5f, 3500, 80, 30, 100, 20, 16000,
     "A concert hall with a warm, darkening tail."},
    {"Large Hall", -7, 28, 40, 3.5f, 1.4f, 200, 0.45f, 3000, 80, 35, 100, 20, 15000,
     "A large hall: longer, darker, the reflections further apart."},
    {"Cathedral", -8, 40, 55, 7.0f, 1.5f, 180, 0.4f, 2500, 85, 40, 100, 20, 12000,
     "A vast stone space, seven seconds in the mids."},
    {"Ambient Wash", -20, 60, 50, 15.0f, 1.2f, 250, 0.6f, 5000, 100, 70, 100, 80, 16000,
     "A long, heavily modulated wash for pads and textures."},
    {"Nonlinear", 0, 0, 35, 0.35f, 0.8f, 250, 0.5f, 5000, 100, 10, 100, 40, 16000,
     "A dense burst that stops short: the feel of a gated reverb."},
};

// Reordering the struct's floats would break the rows above but not these pairs. Every member here
// is a float, so a label paired with the wrong one still compiles. A new numeric member needs an
// entry here as well as a value in each row.
inline constexpr PresetField<HallPreset> kHallPresetFields[] = {
    {kHallEarlyLabel, &HallPreset::early},
    {kHallPreDelayLabel, &HallPreset::preDelay},
    {kHallSizeLabel, &HallPreset::size},
    {kHallDecayTimeLabel, &HallPreset::decayTime},
    {kHallLowDecayLabel, &HallPreset::lowDecay},
    {kHallLowCrossoverLabel, &HallPreset::lowCrossover},
    {kHallHighDecayLabel, &HallPreset::highDecay},
    {kHallHighCrossoverLabel, &HallPreset::highCrossover},
    {kHallDiffusionLabel, &HallPreset::diffusion},
    {kHallModulationLabel, &HallPreset::modulation},
    {kHallWidthLabel, &HallPreset::width},
    {kHallLowCutLabel, &HallPreset::lowCut},
    {kHallHighCutLabel, &HallPreset::highCut},
};

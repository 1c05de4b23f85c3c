#pragma once

// The labels Duskhaven Hall describes its controls with. Each port's symbol is
// made from its label, so the factory presets name the controls they set by
// these too.
inline constexpr char kHallDryLabel[] = "Dry";
inline constexpr char kHallWetLabel[] = "Wet";
inline constexpr char kHallEarlyLabel[] = "Early";
inline constexpr char kHallPreDelayLabel[] = "Pre-delay";
inline constexpr char kHallSizeLabel[] = "Size";
inline constexpr char kHallDecayTimeLabel[] = "Decay time";
inline constexpr char kHallLowDecayLabel[] = "Low decay";
inline constexpr char kHallLowCrossoverLabel[] = "Low crossover";
inline constexpr char kHallHighDecayLabel[] = "High decay";
inline constexpr char kHallHighCrossoverLabel[] = "High crossover";
inline constexpr char kHallDiffusionLabel[] = "Diffusion";
inline constexpr char kHallModulationLabel[] = "Modulation";
inline constexpr char kHallWidthLabel[] = "Width";
inline constexpr char kHallLowCutLabel[] = "Low cut";
inline constexpr char kHallHighCutLabel[] = "High cut";
inline constexpr char kHallFreezeLabel[] = "Freeze";
inline constexpr char kHallEnabledLabel[] = "Enabled";

#pragma once

// The labels Duskhaven Mix describes its controls with. Each port's symbol is
// made from its label, so the factory presets name the controls they set by
// these too.
inline constexpr char kMixDecayTimeLabel[] = "Decay time";
inline constexpr char kMixSizeLabel[] = "Size";
inline constexpr char kMixPreDelayLabel[] = "Pre-delay";
inline constexpr char kMixDiffusionLabel[] = "Diffusion";
inline constexpr char kMixCrossFeedLabel[] = "Cross-feed";
inline constexpr char kMixDryLabel[] = "Dry";
inline constexpr char kMixWetLabel[] = "Wet";
inline constexpr char kMixFreezeLabel[] = "Freeze";
inline constexpr char kMixEnabledLabel[] = "Enabled";

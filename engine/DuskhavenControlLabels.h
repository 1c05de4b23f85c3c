#pragma once

// The labels Duskhaven describes its controls with. Each port's symbol is
// made from its label, so the factory presets name the controls they set by
// these too.
inline constexpr char kDecayLabel[] = "Decay";
inline constexpr char kRoomsizeLabel[] = "Roomsize";
inline constexpr char kTailLevelLabel[] = "Tail level";

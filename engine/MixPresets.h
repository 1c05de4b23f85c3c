#pragma once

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
};

inline constexpr MixPreset kMixPresets[] = {
    {"Small Room", 0.41f, 39.0f, 0.0f, 60.0f, 30.0f},
    {"Tin Box", 0.69f, 15.0f, 0.0f, 20.0f, 30.0f},
    {"Chamber", 0.97f, 65.0f, 5.0f, 70.0f, 30.0f},
    {"Concert Hall", 2.5f, 105.0f, 20.0f, 80.0f, 40.0f},
    {"Long Hall", 6.2f, 170.0f, 30.0f, 60.0f, 40.0f},
    {"Near Freeze", 37.0f, 131.0f, 0.0f, 80.0f, 50.0f},
    {"Vocal Plate", 1.8f, 45.0f, 25.0f, 100.0f, 60.0f},
    {"Drum Room", 0.6f, 30.0f, 0.0f, 85.0f, 40.0f},
    {"Ambient Wash", 12.0f, 250.0f, 60.0f, 100.0f, 80.0f},
};

#pragma once

#include <cstdint>

// The control schedule of the golden vector: before each block the three
// controls are written, then the block is processed. All three change
// mid-stream, and the first blocks keep the defaults so that the early samples
// show the impulse, the blocker's decay and the first echo at sample 61.
struct GoldenBlock {
    int length;
    float decay, roomSize, tailLevel;
};

constexpr GoldenBlock kGoldenSchedule[] = {
    {64, 0.81f, 0.8f, 0.81f},  // left: impulse 1.0 at sample 0; right silent
    {37, 0.81f, 0.8f, 0.81f},
    {100, 1.0f, 0.8f, 0.81f},  // from 101: right noise
    {75, 1.0f, 5.0f, 0.81f},   // from 160: left noise
    {101, 1.0f, 5.0f, 0.3f},
    {135, 0.1f, 0.01f, 1.0f},
};
constexpr int kGoldenSamples = 512;

// Left channel, right channel: the input, then the output of processPlain.
extern const uint32_t kGoldenInput[kGoldenSamples][2];
extern const uint32_t kGoldenOutput[kGoldenSamples][2];

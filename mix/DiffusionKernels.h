#pragma once
#include <cstdint>

#include "mix/DirectResponse.h"

// A run of whole pieces of both diffusion chains, one build per instruction
// set, each compiled only for its architecture; the AVX2 build may run only
// where the processor supports AVX2; the plain build serves the other
// architectures. Every build gives the bits of one sample after another,
// and tells whether any value it stored in a ring had a bit set.
struct DiffusionRun {
    static constexpr int kStages = 8;
    static constexpr int kPiece = 16;  // no longer than the shortest delay from 44.1 kHz up
    // The longest stage ring, above 5 ms at 384 kHz. Each ring uses only the
    // power of two that holds what its stage needs at the rate, which keeps
    // the rings in the first-level cache.
    static constexpr uint32_t kMaxRingSize = 2048;
    // Each ring repeats its first kPiece slots after its end, so that a
    // piece's delayed samples read as one straight run across the wrap.
    static constexpr uint32_t kRingSlots = kMaxRingSize + kPiece;

    int pieces;       // of kPiece samples each
    uint32_t start;   // the time of the first sample, a multiple of kPiece
    const float* gains;  // one per sample, for both channels
    float* samples[2];   // the chains' input, replaced by their output
    float* rings[2][kStages];         // each its size in use and kPiece slots more
    uint32_t ringMasks[2][kStages];   // each ring's size in use, less one
    uint32_t delays[2][kStages];      // each at least kPiece

    // What the samples are given: the chains' output, or their input (the
    // chains run all the same, for their rings), or the output with the
    // input kept in `plain` as well.
    enum class Output { kChains, kInput, kBoth };
    Output output;
    float* plain[2];  // for kBoth
    // Where not nullptr, what the samples are given lies within ±limits[i]
    // (one per sample, for both channels).
    const float* limits;

    // Where `direct` is not nullptr, the direct response taken out ahead of
    // the chains: the samples are then the comb bank's output, and the
    // chains' input its echoes (DirectResponse::removeFrom).
    DirectResponse::History* direct;  // both channels', carried on
    const float* inputs[2];           // the bank's input
    float inputGain;
    const float* makeUps;  // one per sample, for both channels
};

#if defined(__x86_64__)
bool runDiffusionSse2(const DiffusionRun& run);
bool runDiffusionAvx2(const DiffusionRun& run);
#elif defined(__aarch64__)
bool runDiffusionNeon(const DiffusionRun& run);
#else
bool runDiffusionPlain(const DiffusionRun& run);
#endif

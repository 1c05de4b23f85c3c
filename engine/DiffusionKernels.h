#pragma once
#include <cstdint>

// A run of whole pieces of both diffusion chains, one build per instruction
// set, each compiled only for its architecture; the AVX2 build may run only
// where the processor supports AVX2. Every build gives the bits of the plain
// one.
struct DiffusionRun {
    static constexpr int kStages = 8;
    static constexpr int kPiece = 16;  // no longer than the shortest delay from 44.1 kHz up
    // The longest ring, above 5 ms at 384 kHz; at lower rates the rings
    // use only a power of two that holds their delays, which keeps them in
    // the first-level cache.
    static constexpr uint32_t kMaxRingSize = 2048;
    // Each ring repeats its first kPiece slots after its end, so that a
    // piece's delayed samples read as one straight run across the wrap.
    static constexpr uint32_t kRingSlots = kMaxRingSize + kPiece;

    int pieces;       // of kPiece samples each
    uint32_t start;   // the time of the first sample, a multiple of kPiece
    const float* gains;  // one per sample, for both channels
    float* samples[2];   // the chains' input, replaced by their output
    float* rings[2][kStages];  // kRingSlots each
    uint32_t ringMask;            // the ring size in use, less one
    uint32_t delays[2][kStages];  // each at least kPiece
};

void runDiffusionPlain(const DiffusionRun& run);
#if defined(__x86_64__)
void runDiffusionSse2(const DiffusionRun& run);
void runDiffusionAvx2(const DiffusionRun& run);
#elif defined(__aarch64__)
void runDiffusionNeon(const DiffusionRun& run);
#endif

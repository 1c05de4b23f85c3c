#pragma once
// The chunked block loop, one build per instruction set, each compiled only
// for its architecture. Each processes the whole chunks at the start of a
// block of count > 0 samples, leaves the engine exactly as processSamples
// would after them, and tells how many samples that was and whether any comb
// sum had a bit set. The AVX2 build may run only where the processor
// supports AVX2.
class Duskhaven;

struct ChunkRun {
    int frames;
    bool summedNonZero;
};

// Beside each, silenceApart (engine/SilenceKernel.h) in the same build.
#if defined(__x86_64__)
ChunkRun processChunksSse2(Duskhaven& engine, int count, const float* const* inputs, float* const* outputs);
ChunkRun processChunksAvx2(Duskhaven& engine, int count, const float* const* inputs, float* const* outputs);
bool silenceApartSse2(int count, const float* const* inputs, float* const* outputs);
bool silenceApartAvx2(int count, const float* const* inputs, float* const* outputs);
#elif defined(__aarch64__)
ChunkRun processChunksNeon(Duskhaven& engine, int count, const float* const* inputs, float* const* outputs);
bool silenceApartNeon(int count, const float* const* inputs, float* const* outputs);
#endif

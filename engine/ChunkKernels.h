#pragma once
// The chunked block loop, one build per instruction set, each compiled only
// for its architecture. Each processes the whole chunks at the start of a
// block of count > 0 samples, leaves the engine exactly as processPlain would
// after them, and returns how many samples that was. The AVX2 build may run
// only where the processor supports AVX2.
class Duskhaven;

#if defined(__x86_64__)
int processChunksSse2(Duskhaven& engine, int count, const float* const* inputs, float* const* outputs);
int processChunksAvx2(Duskhaven& engine, int count, const float* const* inputs, float* const* outputs);
#elif defined(__aarch64__)
int processChunksNeon(Duskhaven& engine, int count, const float* const* inputs, float* const* outputs);
#endif

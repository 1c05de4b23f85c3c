/*
 * Instantiates the chunk loop and the silence test over SSE2 lanes, which every x86-64 processor
 * has, so neither needs a runtime check.
 */
#include "engine/ChunkKernel.h"
#include "engine/ChunkKernels.h"
#include "engine/SilenceKernel.h"
#include "simd/LanesSse2.h"

ChunkRun processChunksSse2(Duskhaven& engine, int count, const float* const* inputs, float* const* outputs) {
    return processChunks<LanesSse2>(engine, count, inputs, outputs);
}

bool silenceApartSse2(int count, const float* const* inputs, float* const* outputs) {
    return silenceApart<LanesSse2>(count, inputs, outputs);
}

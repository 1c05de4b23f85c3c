#include "engine/ChunkKernel.h"
#include "engine/ChunkKernels.h"
#include "engine/LanesSse2.h"

ChunkRun processChunksSse2(Duskhaven& engine, int count, const float* const* inputs, float* const* outputs) {
    return processChunks<LanesSse2>(engine, count, inputs, outputs);
}

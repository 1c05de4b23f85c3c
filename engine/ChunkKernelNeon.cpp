// Built only for AArch64, where Advanced SIMD is part of the baseline.
#include "engine/ChunkKernel.h"
#include "engine/ChunkKernels.h"
#include "engine/SilenceKernel.h"
#include "simd/LanesNeon.h"

ChunkRun processChunksNeon(Duskhaven& engine, int count, const float* const* inputs, float* const* outputs) {
    return processChunks<LanesNeon>(engine, count, inputs, outputs);
}

bool silenceApartNeon(int count, const float* const* inputs, float* const* outputs) {
    return silenceApart<LanesNeon>(count, inputs, outputs);
}

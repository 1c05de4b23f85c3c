// Built with -mavx2 (and without -mfma): entered only after a runtime check.
#include "engine/ChunkKernel.h"
#include "engine/ChunkKernels.h"
#include "engine/SilenceKernel.h"
#include "simd/LanesAvx2.h"

ChunkRun processChunksAvx2(Duskhaven& engine, int count, const float* const* inputs, float* const* outputs) {
    return processChunks<LanesAvx2>(engine, count, inputs, outputs);
}

bool silenceApartAvx2(int count, const float* const* inputs, float* const* outputs) {
    return silenceApart<LanesAvx2>(count, inputs, outputs);
}

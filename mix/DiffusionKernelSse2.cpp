/*
 * Runs both diffusion chains in SSE2 lanes, which every x86-64 processor supports.
 */
#include "mix/DiffusionKernel.h"
#include "simd/LanesSse2.h"

bool runDiffusionSse2(const DiffusionRun& run) { return runDiffusion<LanesSse2>(run); }

/*
 * Instantiates the shared diffusion run with four SSE2 float lanes.
 */
#include "engine/DiffusionKernel.h"
#include "engine/LanesSse2.h"

bool runDiffusionSse2(const DiffusionRun& run) { return runDiffusion<LanesSse2>(run); }

#include "engine/DiffusionKernel.h"
#include "engine/LanesSse2.h"

void runDiffusionSse2(const DiffusionRun& run) { runDiffusion<LanesSse2>(run); }

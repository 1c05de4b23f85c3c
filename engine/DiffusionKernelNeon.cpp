// Built only for AArch64, where Advanced SIMD is part of the baseline.
#include "engine/DiffusionKernel.h"
#include "engine/LanesNeon.h"

void runDiffusionNeon(const DiffusionRun& run) { runDiffusion<LanesNeon>(run); }

// Built only for AArch64, where Advanced SIMD is part of the baseline.
#include "engine/DiffusionKernel.h"
#include "engine/LanesNeon.h"

bool runDiffusionNeon(const DiffusionRun& run) { return runDiffusion<LanesNeon>(run); }

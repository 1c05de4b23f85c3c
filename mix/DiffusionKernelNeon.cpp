// Built only for AArch64, where Advanced SIMD is part of the baseline.
#include "mix/DiffusionKernel.h"
#include "simd/LanesNeon.h"

bool runDiffusionNeon(const DiffusionRun& run) { return runDiffusion<LanesNeon>(run); }

// Built with -mavx2 (and without -mfma): entered only after a runtime check.
#include "mix/DiffusionKernel.h"
#include "simd/LanesAvx2.h"

bool runDiffusionAvx2(const DiffusionRun& run) { return runDiffusion<LanesAvx2>(run); }

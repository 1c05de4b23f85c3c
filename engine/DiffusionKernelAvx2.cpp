// Built with -mavx2 (and without -mfma): entered only after a runtime check.
#include "engine/DiffusionKernel.h"
#include "engine/LanesAvx2.h"

bool runDiffusionAvx2(const DiffusionRun& run) { return runDiffusion<LanesAvx2>(run); }

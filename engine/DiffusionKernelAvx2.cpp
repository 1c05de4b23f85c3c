// Built with -mavx2 (and without -mfma): entered only after a runtime check.
#include "engine/DiffusionKernel.h"
#include "engine/LanesAvx2.h"

void runDiffusionAvx2(const DiffusionRun& run) { runDiffusion<LanesAvx2>(run); }

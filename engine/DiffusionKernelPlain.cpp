// The build for every architecture, and the one the others must match.
#include "engine/DiffusionKernel.h"
#include "engine/LanesScalar.h"

void runDiffusionPlain(const DiffusionRun& run) { runDiffusion<LanesScalar>(run); }

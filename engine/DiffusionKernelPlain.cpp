// Built only where the architecture has no vector build.
#include "engine/DiffusionKernel.h"
#include "engine/LanesScalar.h"

void runDiffusionPlain(const DiffusionRun& run) { runDiffusion<LanesScalar>(run); }

// Built only where the architecture has no vector build.
#include "engine/DiffusionKernel.h"
#include "engine/LanesScalar.h"

bool runDiffusionPlain(const DiffusionRun& run) { return runDiffusion<LanesScalar>(run); }

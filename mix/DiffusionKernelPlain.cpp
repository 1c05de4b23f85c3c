// Built only where the architecture has no vector build.
#include "mix/DiffusionKernel.h"
#include "simd/LanesScalar.h"

bool runDiffusionPlain(const DiffusionRun& run) { return runDiffusion<LanesScalar>(run); }

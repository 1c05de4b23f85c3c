#pragma once

#include "hall/HallKernels.h"
#include "simd/Kernel.h"

namespace hall {

// The builds for simd::runnableKernel(kernel); null where the architecture
// has none, for the plain code.
const HallKernels* hallKernels(simd::Kernel kernel);

}  // namespace hall

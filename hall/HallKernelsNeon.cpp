// The Hall's kernels in Advanced SIMD (NEON), part of the AArch64 baseline.
#include "hall/AllpassKernel.h"
#include "hall/CascadeKernel.h"
#include "hall/NetworkKernel.h"
#include "hall/SineSeries.h"
#include "hall/TapKernel.h"
#include "simd/LanesNeon.h"

namespace hall {

const HallKernels kHallKernelsNeon = {runNetwork<LanesNeon>, runCascade<LanesNeon, kShelfSections>,
                                       runCascade<LanesNeon, 2>, runTapSums<LanesNeon>,
                                       runAllpassChain<LanesNeon>, sinesInBatches};

}  // namespace hall

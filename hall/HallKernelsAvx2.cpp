// The Hall's kernels in AVX2, built with -mavx2 (and without -mfma): entered
// only after a runtime check.
#include "hall/AllpassKernel.h"
#include "hall/CascadeKernel.h"
#include "hall/NetworkKernel.h"
#include "hall/SineSeries.h"
#include "hall/TapKernel.h"
#include "simd/LanesAvx2.h"

namespace hall {

const HallKernels kHallKernelsAvx2 = {runNetwork<LanesAvx2>, runCascade<LanesAvx2, kShelfSections>,
                                       runCascade<LanesAvx2, 2>, runTapSums<LanesAvx2>,
                                       runAllpassChain<LanesAvx2>, sinesInBatches};

}  // namespace hall

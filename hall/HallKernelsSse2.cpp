// The Hall's kernels in SSE2, the x86-64 baseline.
#include "hall/AllpassKernel.h"
#include "hall/CascadeKernel.h"
#include "hall/NetworkKernel.h"
#include "hall/SineSeries.h"
#include "hall/TapKernel.h"
#include "simd/LanesSse2.h"

namespace hall {

const HallKernels kHallKernelsSse2 = {runNetwork<LanesSse2>, runCascade<LanesSse2, kShelfSections>,
                                       runCascade<LanesSse2, 2>, runTapSums<LanesSse2>,
                                       runAllpassChain<LanesSse2>, sinesInBatches};

}  // namespace hall

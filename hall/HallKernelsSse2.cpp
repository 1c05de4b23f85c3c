// The Hall's kernels in SSE2, the x86-64 baseline.
#include "hall/NetworkKernel.h"
#include "simd/LanesSse2.h"

namespace hall {

const HallKernels kHallKernelsSse2 = {runNetwork<LanesSse2>};

}  // namespace hall

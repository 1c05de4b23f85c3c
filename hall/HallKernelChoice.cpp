// Compiled without wider instructions than the baseline, as the choice among
// the engines' kernels is.
#include "hall/HallKernelChoice.h"

namespace hall {

const HallKernels* hallKernels(simd::Kernel kernel) {
#if defined(__x86_64__)
    return simd::runnableKernel(kernel) == simd::Kernel::Avx2 ? &kHallKernelsAvx2 : &kHallKernelsSse2;
#elif defined(__aarch64__)
    (void)kernel;
    return &kHallKernelsNeon;
#else
    (void)kernel;
    return nullptr;
#endif
}

}  // namespace hall

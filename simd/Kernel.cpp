// Compiled without wider instructions than the baseline: the choice runs
// before any kernel is known to be runnable.
#include "simd/Kernel.h"

namespace simd {

bool kernelSupported(Kernel kernel) {
#if defined(__x86_64__)
    return kernel == Kernel::Sse2 || (kernel == Kernel::Avx2 && __builtin_cpu_supports("avx2"));
#elif defined(__aarch64__)
    return kernel == Kernel::Neon;
#else
    (void)kernel;
    return false;
#endif
}

Kernel runnableKernel(Kernel kernel) {
    if (kernelSupported(kernel)) return kernel;
#if defined(__x86_64__)
    return Kernel::Sse2;
#elif defined(__aarch64__)
    return Kernel::Neon;
#else
    return Kernel::Plain;
#endif
}

Kernel widestKernel() { return runnableKernel(Kernel::Avx2); }

}  // namespace simd

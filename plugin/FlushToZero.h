#pragma once
// Switches the calling thread's floating-point unit to flush subnormal inputs
// and results to zero, leaving every other bit of its control register as it
// was. run does this at every block and never restores the register.
//   x86-64:      MXCSR, flush-to-zero (bit 15) and denormals-are-zero (bit 6);
//   AArch64:     FPCR.FZ (bit 24), for scalar and Advanced SIMD alike;
//   32-bit ARM:  FPSCR.FZ (bit 24) of the VFP unit;
//   elsewhere:   nothing; the architecture may have no such mode.
#include <cstdint>

#if defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace duskhaven {

inline void enableFlushToZero() {
#if defined(__x86_64__)
    constexpr unsigned kFlushToZeroAndDenormalsAreZero = 0x8040;
    _mm_setcsr(_mm_getcsr() | kFlushToZeroAndDenormalsAreZero);
#elif defined(__aarch64__)
    constexpr uint64_t kFlushToZero = uint64_t{1} << 24;
    uint64_t fpcr;
    __asm__ volatile("mrs %0, fpcr" : "=r"(fpcr));
    __asm__ volatile("msr fpcr, %0" : : "r"(fpcr | kFlushToZero));
#elif defined(__arm__) && defined(__ARM_FP)
    constexpr uint32_t kFlushToZero = uint32_t{1} << 24;
    uint32_t fpscr;
    __asm__ volatile("vmrs %0, fpscr" : "=r"(fpscr));
    __asm__ volatile("vmsr fpscr, %0" : : "r"(fpscr | kFlushToZero));
#endif
}

}  // namespace duskhaven

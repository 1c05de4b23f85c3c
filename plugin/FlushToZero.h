#pragma once
// The calling thread's floating-point control register and its bits that
// flush subnormal inputs and results to zero:
//   x86-64:      MXCSR, flush-to-zero (bit 15) and denormals-are-zero (bit 6);
//   AArch64:     FPCR.FZ (bit 24), for scalar and Advanced SIMD alike;
//   32-bit ARM:  FPSCR.FZ (bit 24) of the VFP unit;
//   elsewhere:   no bits; the architecture may have no such mode.
// run switches the mode on at every block and never restores the register;
// the benchmarks switch it themselves to time the engine outside run.
#include <cstdint>

#if defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace duskhaven {

#if defined(__x86_64__)
using FloatControl = unsigned;
constexpr FloatControl kFlushToZeroBits = 0x8040;
inline FloatControl floatControl() { return _mm_getcsr(); }
inline void setFloatControl(FloatControl value) { _mm_setcsr(value); }
#elif defined(__aarch64__)
using FloatControl = uint64_t;
constexpr FloatControl kFlushToZeroBits = FloatControl{1} << 24;
inline FloatControl floatControl() {
    FloatControl fpcr;
    __asm__ volatile("mrs %0, fpcr" : "=r"(fpcr));
    return fpcr;
}
inline void setFloatControl(FloatControl fpcr) { __asm__ volatile("msr fpcr, %0" : : "r"(fpcr)); }
#elif defined(__arm__) && defined(__ARM_FP)
using FloatControl = uint32_t;
constexpr FloatControl kFlushToZeroBits = FloatControl{1} << 24;
inline FloatControl floatControl() {
    FloatControl fpscr;
    __asm__ volatile("vmrs %0, fpscr" : "=r"(fpscr));
    return fpscr;
}
inline void setFloatControl(FloatControl fpscr) { __asm__ volatile("vmsr fpscr, %0" : : "r"(fpscr)); }
#else
using FloatControl = unsigned;
constexpr FloatControl kFlushToZeroBits = 0;
inline FloatControl floatControl() { return 0; }
inline void setFloatControl(FloatControl) {}
#endif

// Every other bit of the register stays as it was. Written only when the
// bits are not already set: a write to the register costs as much as an idle
// block's whole work.
inline void enableFlushToZero() {
    const FloatControl control = floatControl();
    if ((control & kFlushToZeroBits) != kFlushToZeroBits) setFloatControl(control | kFlushToZeroBits);
}

}  // namespace duskhaven

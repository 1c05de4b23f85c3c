#pragma once

#include <cstdint>

#if defined(__x86_64__)
#include <xmmintrin.h>
#endif

// The thread's flush-to-zero mode, as the plug-in's run sets it for every
// block: on x86-64 MXCSR's flush-to-zero and denormals-are-zero bits, on ARM
// the FZ bit (24) of FPCR (AArch64) or FPSCR (32-bit); nothing elsewhere. The
// benchmarks set it themselves to time the engine outside run, or clear it to
// show what it saves.
inline void setFlushToZero(bool on) {
#if defined(__x86_64__)
    constexpr unsigned kModes = 0x8040;
    _mm_setcsr(on ? _mm_getcsr() | kModes : _mm_getcsr() & ~kModes);
#elif defined(__aarch64__)
    constexpr uint64_t kFz = uint64_t{1} << 24;
    uint64_t fpcr;
    __asm__ __volatile__("mrs %0, fpcr" : "=r"(fpcr));
    fpcr = on ? fpcr | kFz : fpcr & ~kFz;
    __asm__ __volatile__("msr fpcr, %0" : : "r"(fpcr));
#elif defined(__arm__) && defined(__ARM_FP)
    constexpr uint32_t kFz = uint32_t{1} << 24;
    uint32_t fpscr;
    __asm__ __volatile__("vmrs %0, fpscr" : "=r"(fpscr));
    fpscr = on ? fpscr | kFz : fpscr & ~kFz;
    __asm__ __volatile__("vmsr fpscr, %0" : : "r"(fpscr));
#else
    (void)on;
#endif
}

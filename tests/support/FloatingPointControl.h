#pragma once
// The calling thread's floating-point control register as the tests save, set
// and restore it: MXCSR on x86-64, FPCR on AArch64, FPSCR on 32-bit ARM. The
// flush bits are written out here again rather than taken from the plug-in,
// so that a wrong bit there shows up as a difference.
#include <cstdint>

#if defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace floatcontrol {

#if defined(__x86_64__)
// Flush-to-zero (bit 15) and denormals-are-zero (bit 6).
constexpr uint64_t kFlushBits = 0x8040;
// The divide-by-zero exception mask: a mode bit that has nothing to do with flushing.
constexpr uint64_t kUnrelatedModeBit = _MM_MASK_DIV_ZERO;
// The exception flags, which arithmetic sets on its own.
constexpr uint64_t kStatusBits = 0x3f;
inline uint64_t read() { return _mm_getcsr(); }
inline void write(uint64_t value) { _mm_setcsr(static_cast<unsigned>(value)); }
#elif defined(__aarch64__)
// FZ (bit 24); the flags live in FPSR, apart from the modes.
constexpr uint64_t kFlushBits = uint64_t{1} << 24;
constexpr uint64_t kUnrelatedModeBit = uint64_t{1} << 26;  // AHP, half-precision format only
constexpr uint64_t kStatusBits = 0;
inline uint64_t read() {
    uint64_t value;
    __asm__ volatile("mrs %0, fpcr" : "=r"(value));
    return value;
}
inline void write(uint64_t value) { __asm__ volatile("msr fpcr, %0" : : "r"(value)); }
#elif defined(__arm__) && defined(__ARM_FP)
// FZ (bit 24); the condition flags (bits 28 to 31) and the cumulative
// exception flags (bits 0 to 4 and 7) share the register with the modes.
constexpr uint64_t kFlushBits = uint64_t{1} << 24;
constexpr uint64_t kUnrelatedModeBit = uint64_t{1} << 26;  // AHP, half-precision format only
constexpr uint64_t kStatusBits = 0xf000009f;
inline uint64_t read() {
    uint32_t value;
    __asm__ volatile("vmrs %0, fpscr" : "=r"(value));
    return value;
}
inline void write(uint64_t value) { __asm__ volatile("vmsr fpscr, %0" : : "r"(static_cast<uint32_t>(value))); }
#else
// No flush-to-zero mode known here: the tests that need one skip.
constexpr uint64_t kFlushBits = 0;
constexpr uint64_t kUnrelatedModeBit = 0;
constexpr uint64_t kStatusBits = 0;
inline uint64_t read() { return 0; }
inline void write(uint64_t) {}
#endif

// Whether the architecture has a flush mode that these functions reach.
constexpr bool kAvailable = kFlushBits != 0;

// The flush bits on or off for the life of the scope, every other bit as it
// was; the whole register comes back at the end.
class FlushScope {
public:
    explicit FlushScope(bool flush) : saved_(read()) { write(flush ? saved_ | kFlushBits : saved_ & ~kFlushBits); }
    ~FlushScope() { write(saved_); }
    FlushScope(const FlushScope&) = delete;
    FlushScope& operator=(const FlushScope&) = delete;

private:
    uint64_t saved_;
};

}  // namespace floatcontrol

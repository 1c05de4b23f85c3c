/*
 * On x86-64, saves the thread's whole MXCSR on entry and writes it back on exit, so exception
 * flags raised in between are dropped too.
 */
#include "tests/reference/FlushToZeroScope.h"

#if defined(__x86_64__)
#include <xmmintrin.h>

namespace {
constexpr unsigned kFlushToZero = 1u << 15;
constexpr unsigned kDenormalsAreZero = 1u << 6;
}  // namespace

FlushToZeroScope::FlushToZeroScope(bool on) : saved_(_mm_getcsr()) {
    // Both bits are cleared first, so false also switches off a mode that was already on.
    const unsigned others = saved_ & ~(kFlushToZero | kDenormalsAreZero);
    _mm_setcsr(on ? others | kFlushToZero | kDenormalsAreZero : others);
}

FlushToZeroScope::~FlushToZeroScope() { _mm_setcsr(saved_); }

#else

FlushToZeroScope::FlushToZeroScope(bool) {}

FlushToZeroScope::~FlushToZeroScope() = default;

#endif

#pragma once
// clamp(x, lo, hi) as the engine computes it: v = x < hi ? x : hi, then
// v > lo ? v : lo. A NaN fails the first comparison and yields hi. On x86-64
// that is exactly minss then maxss, written out so that no branch on the
// signal appears; elsewhere the two comparisons compile to selects.
// Internal linkage, so that a copy compiled with wider instructions never
// stands in for another translation unit's at link time.
#if defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace {

inline float clampTo(float x, float lo, float hi) {
#if defined(__x86_64__)
    return _mm_cvtss_f32(_mm_max_ss(_mm_min_ss(_mm_set_ss(x), _mm_set_ss(hi)), _mm_set_ss(lo)));
#else
    const float v = x < hi ? x : hi;
    return v > lo ? v : lo;
#endif
}

}  // namespace

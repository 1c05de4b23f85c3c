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

// The same clamp in the same two selects for a loop over arrays, where GCC
// vectorises it into minps then maxps lane by lane (and elsewhere into the
// architecture's selects); clampTo's scalar intrinsics would keep such a loop
// scalar. Give it bounds through loopBound: GCC folds the two selects on
// constant bounds into a range test that it leaves unvectorised.
inline float clampInLoop(float x, float lo, float hi) {
    const float v = x < hi ? x : hi;
    return v > lo ? v : lo;
}

// `bound` as a value the compiler cannot see through, so that clampInLoop
// keeps its two selects.
inline float loopBound(float bound) {
    asm("" : "+m"(bound));
    return bound;
}

}  // namespace

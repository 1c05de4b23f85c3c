#pragma once
// Four float lanes in SSE2, the x86-64 baseline. Every operation is the
// lane-wise form of one scalar operation of the plain process, rounded alike.
#include <emmintrin.h>

#include <cstdint>

struct LanesSse2 {
    using F = __m128;
    using I = __m128i;
    static constexpr int kLanes = 4;

    static F broadcast(float x) { return _mm_set1_ps(x); }
    static F load(const float* p) { return _mm_loadu_ps(p); }
    static void store(float* p, F v) { _mm_storeu_ps(p, v); }
    static F mul(F a, F b) { return _mm_mul_ps(a, b); }
    static F add(F a, F b) { return _mm_add_ps(a, b); }
    static F sub(F a, F b) { return _mm_sub_ps(a, b); }

    // clampTo's two selects lane by lane: a < b ? a : b, and a > b ? a : b
    // (a NaN in a gives b).
    static F min(F a, F b) { return _mm_min_ps(a, b); }
    static F max(F a, F b) { return _mm_max_ps(a, b); }

    // The bits of each lane, and back.
    static I bitsOf(F v) { return _mm_castps_si128(v); }
    static F floatOf(I v) { return _mm_castsi128_ps(v); }

    // Toward zero, as a static_cast of a float to int32_t.
    static I truncate(F v) { return _mm_cvttps_epi32(v); }
    static I broadcastIndex(uint32_t x) { return _mm_set1_epi32(static_cast<int>(x)); }
    static I laneOffsets() { return _mm_setr_epi32(0, 1, 2, 3); }
    static I addIndex(I a, I b) { return _mm_add_epi32(a, b); }
    static I subIndex(I a, I b) { return _mm_sub_epi32(a, b); }
    static I andIndex(I a, I b) { return _mm_and_si128(a, b); }
    // All ones where a > b, for lanes below 2^31; the others 0.
    static I greaterIndex(I a, I b) { return _mm_cmpgt_epi32(a, b); }
    // b where mask is 0, else 0.
    static I andNotIndex(I mask, I b) { return _mm_andnot_si128(mask, b); }
    static I orIndex(I a, I b) { return _mm_or_si128(a, b); }
    // Whether any bit of any lane is set.
    static bool anyBitSet(I v) { return _mm_movemask_epi8(_mm_cmpeq_epi32(v, _mm_setzero_si128())) != 0xffff; }
    static uint32_t firstIndex(I v) { return static_cast<uint32_t>(_mm_cvtsi128_si32(v)); }
    static bool allLanesEqual(I v) { return _mm_movemask_epi8(_mm_cmpeq_epi32(v, _mm_shuffle_epi32(v, 0))) == 0xffff; }
    static void storeIndex(uint32_t* p, I v) { _mm_storeu_si128(reinterpret_cast<I*>(p), v); }
};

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

    // Lanes beyond 2^16 in magnitude, non-finite ones included, become +0;
    // other lanes keep their bits.
    static F inRangeOrZero(F x) {
        const I bits = _mm_castps_si128(x);
        const I magnitude = _mm_and_si128(bits, _mm_set1_epi32(0x7fffffff));
        const I tooLarge = _mm_cmpgt_epi32(magnitude, _mm_set1_epi32(0x47800000));
        return _mm_castsi128_ps(_mm_andnot_si128(tooLarge, bits));
    }

    // Toward zero, as a static_cast of a float to int32_t.
    static I truncate(F v) { return _mm_cvttps_epi32(v); }
    static I broadcastIndex(uint32_t x) { return _mm_set1_epi32(static_cast<int>(x)); }
    static I laneOffsets() { return _mm_setr_epi32(0, 1, 2, 3); }
    static I addIndex(I a, I b) { return _mm_add_epi32(a, b); }
    static I subIndex(I a, I b) { return _mm_sub_epi32(a, b); }
    static I andIndex(I a, I b) { return _mm_and_si128(a, b); }
    static uint32_t firstIndex(I v) { return static_cast<uint32_t>(_mm_cvtsi128_si32(v)); }
    static bool allLanesEqual(I v) { return _mm_movemask_epi8(_mm_cmpeq_epi32(v, _mm_shuffle_epi32(v, 0))) == 0xffff; }
    static void storeIndex(uint32_t* p, I v) { _mm_storeu_si128(reinterpret_cast<I*>(p), v); }
};

#pragma once
// Eight float lanes in AVX2, for the translation unit built with -mavx2 and
// entered only after a runtime check. No fused multiply-add: each lane rounds
// exactly as the scalar operation of the plain process.
#include <immintrin.h>

#include <cstdint>

struct LanesAvx2 {
    using F = __m256;
    using I = __m256i;
    static constexpr int kLanes = 8;

    static F broadcast(float x) { return _mm256_set1_ps(x); }
    static F load(const float* p) { return _mm256_loadu_ps(p); }
    static void store(float* p, F v) { _mm256_storeu_ps(p, v); }
    static F mul(F a, F b) { return _mm256_mul_ps(a, b); }
    static F add(F a, F b) { return _mm256_add_ps(a, b); }
    static F sub(F a, F b) { return _mm256_sub_ps(a, b); }

    // clampTo's two selects lane by lane: a < b ? a : b, and a > b ? a : b
    // (a NaN in a gives b).
    static F min(F a, F b) { return _mm256_min_ps(a, b); }
    static F max(F a, F b) { return _mm256_max_ps(a, b); }

    // The bits of each lane, and back.
    static I bitsOf(F v) { return _mm256_castps_si256(v); }
    static F floatOf(I v) { return _mm256_castsi256_ps(v); }

    // Toward zero, as a static_cast of a float to int32_t.
    static I truncate(F v) { return _mm256_cvttps_epi32(v); }
    static I broadcastIndex(uint32_t x) { return _mm256_set1_epi32(static_cast<int>(x)); }
    static I laneOffsets() { return _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7); }
    static I addIndex(I a, I b) { return _mm256_add_epi32(a, b); }
    static I subIndex(I a, I b) { return _mm256_sub_epi32(a, b); }
    static I andIndex(I a, I b) { return _mm256_and_si256(a, b); }
    // All ones where a > b, for lanes below 2^31; the others 0.
    static I greaterIndex(I a, I b) { return _mm256_cmpgt_epi32(a, b); }
    // b where mask is 0, else 0.
    static I andNotIndex(I mask, I b) { return _mm256_andnot_si256(mask, b); }
    static I orIndex(I a, I b) { return _mm256_or_si256(a, b); }
    // Whether any bit of any lane is set.
    static bool anyBitSet(I v) { return !_mm256_testz_si256(v, v); }
    static uint32_t firstIndex(I v) { return static_cast<uint32_t>(_mm256_cvtsi256_si32(v)); }
    static bool allLanesEqual(I v) {
        const I first = _mm256_broadcastd_epi32(_mm256_castsi256_si128(v));
        return _mm256_movemask_epi8(_mm256_cmpeq_epi32(v, first)) == -1;
    }
    static void storeIndex(uint32_t* p, I v) { _mm256_storeu_si256(reinterpret_cast<I*>(p), v); }
};

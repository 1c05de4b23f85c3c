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
    static I loadIndex(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const I*>(p)); }
    // base[at[j]] and base[at[j] + 1] for each lane j, a pair of floats per
    // load: faster here than the gather instructions.
    static void gatherPairs(const float* base, const uint32_t* at, F& first, F& second) {
        const auto two = [base](uint32_t i, uint32_t j) {
            return _mm_castsi128_ps(_mm_unpacklo_epi64(_mm_loadu_si64(base + i), _mm_loadu_si64(base + j)));
        };
        // Lanes 0, 1, 4, 5 and lanes 2, 3, 6, 7, so that each half deinterleaves in place.
        const F outer = _mm256_set_m128(two(at[4], at[5]), two(at[0], at[1]));
        const F inner = _mm256_set_m128(two(at[6], at[7]), two(at[2], at[3]));
        first = _mm256_shuffle_ps(outer, inner, _MM_SHUFFLE(2, 0, 2, 0));
        second = _mm256_shuffle_ps(outer, inner, _MM_SHUFFLE(3, 1, 3, 1));
    }
    // The largest whole number not above each lane, as a number and as a
    // float, for lanes within the 32-bit range.
    static void floorOf(F v, I& whole, F& wholeFloat) {
        wholeFloat = _mm256_floor_ps(v);
        whole = _mm256_cvttps_epi32(wholeFloat);
    }

    // In each of v and w on its own, lane j and lane j + half (j's bit
    // `half` clear) become their sum and difference.
    template <int half>
    static void butterfly(F& v, F& w) {
        static_assert(half == 1 || half == 2 || half == 4, "within a vector");
        F x, y;
        if constexpr (half == 1) {
            x = _mm256_shuffle_ps(v, w, _MM_SHUFFLE(2, 0, 2, 0));
            y = _mm256_shuffle_ps(v, w, _MM_SHUFFLE(3, 1, 3, 1));
        } else if constexpr (half == 2) {
            x = _mm256_shuffle_ps(v, w, _MM_SHUFFLE(1, 0, 1, 0));
            y = _mm256_shuffle_ps(v, w, _MM_SHUFFLE(3, 2, 3, 2));
        } else {
            x = _mm256_permute2f128_ps(v, w, 0x20);
            y = _mm256_permute2f128_ps(v, w, 0x31);
        }
        const F s = _mm256_add_ps(x, y), d = _mm256_sub_ps(x, y);
        if constexpr (half == 1) {
            v = _mm256_unpacklo_ps(s, d);
            w = _mm256_unpackhi_ps(s, d);
        } else if constexpr (half == 2) {
            v = _mm256_shuffle_ps(s, d, _MM_SHUFFLE(1, 0, 1, 0));
            w = _mm256_shuffle_ps(s, d, _MM_SHUFFLE(3, 2, 3, 2));
        } else {
            v = _mm256_permute2f128_ps(s, d, 0x20);
            w = _mm256_permute2f128_ps(s, d, 0x31);
        }
    }
    // Lanes of a where mask is all ones, of b where it is 0.
    static F select(I mask, F a, F b) { return _mm256_blendv_ps(b, a, _mm256_castsi256_ps(mask)); }
    // In each group of four lanes (here each half), every lane takes the one
    // below it, and the first takes inputs[group].
    static F shiftIntoGroups(F v, const float* inputs) {
        const F shifted = _mm256_castsi256_ps(_mm256_slli_si256(_mm256_castps_si256(v), 4));
        return _mm256_blend_ps(shifted, _mm256_set_m128(_mm_set_ss(inputs[1]), _mm_set_ss(inputs[0])), 0x11);
    }
    template <int lane>
    static float laneOf(F v) {
        const __m128 half = lane < 4 ? _mm256_castps256_ps128(v) : _mm256_extractf128_ps(v, 1);
        return _mm_cvtss_f32(_mm_shuffle_ps(half, half, _MM_SHUFFLE(lane & 3, lane & 3, lane & 3, lane & 3)));
    }

    // Row i's lane j becomes row j's lane i.
    static void transpose(F (&rows)[kLanes]) {
        F low[4], high[4];
        for (int i = 0; i < 4; ++i) {
            low[i] = _mm256_unpacklo_ps(rows[2 * i], rows[2 * i + 1]);
            high[i] = _mm256_unpackhi_ps(rows[2 * i], rows[2 * i + 1]);
        }
        F quads[8];
        for (int i = 0; i < 2; ++i) {
            quads[4 * i] = _mm256_shuffle_ps(low[2 * i], low[2 * i + 1], _MM_SHUFFLE(1, 0, 1, 0));
            quads[4 * i + 1] = _mm256_shuffle_ps(low[2 * i], low[2 * i + 1], _MM_SHUFFLE(3, 2, 3, 2));
            quads[4 * i + 2] = _mm256_shuffle_ps(high[2 * i], high[2 * i + 1], _MM_SHUFFLE(1, 0, 1, 0));
            quads[4 * i + 3] = _mm256_shuffle_ps(high[2 * i], high[2 * i + 1], _MM_SHUFFLE(3, 2, 3, 2));
        }
        for (int i = 0; i < 4; ++i) {
            rows[i] = _mm256_permute2f128_ps(quads[i], quads[4 + i], 0x20);
            rows[4 + i] = _mm256_permute2f128_ps(quads[i], quads[4 + i], 0x31);
        }
    }

    // Each vector's lanes summed in a tree over halves (lane j plus lane
    // j + 4, then j + 2, then lane 0 plus lane 1): the sums of a and of b.
    static void sumHalves(F a, F b, float& sumA, float& sumB) {
        F s = _mm256_add_ps(_mm256_permute2f128_ps(a, b, 0x20), _mm256_permute2f128_ps(a, b, 0x31));
        s = _mm256_add_ps(s, _mm256_shuffle_ps(s, s, _MM_SHUFFLE(3, 2, 3, 2)));
        s = _mm256_add_ps(s, _mm256_shuffle_ps(s, s, _MM_SHUFFLE(1, 1, 1, 1)));
        sumA = _mm256_cvtss_f32(s);
        sumB = _mm_cvtss_f32(_mm256_extractf128_ps(s, 1));
    }
};

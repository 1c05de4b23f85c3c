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
    static I loadIndex(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const I*>(p)); }
    // base[at[j]] and base[at[j] + 1] for each lane j.
    static void gatherPairs(const float* base, const uint32_t* at, F& first, F& second) {
        const auto two = [base](uint32_t i, uint32_t j) {
            return _mm_castsi128_ps(_mm_unpacklo_epi64(_mm_loadu_si64(base + i), _mm_loadu_si64(base + j)));
        };
        const F low = two(at[0], at[1]), high = two(at[2], at[3]);
        first = _mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0));
        second = _mm_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1));
    }
    // The largest whole number not above each lane, as a number and as a
    // float, for lanes within the 32-bit range.
    static void floorOf(F v, I& whole, F& wholeFloat) {
        const I truncated = _mm_cvttps_epi32(v);
        // Less one where the truncation rounded up, as it does below zero.
        whole = _mm_add_epi32(truncated, _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(truncated), v)));
        wholeFloat = _mm_cvtepi32_ps(whole);
    }

    // In each of v and w on its own, lane j and lane j + half (j's bit
    // `half` clear) become their sum and difference.
    template <int half>
    static void butterfly(F& v, F& w) {
        static_assert(half == 1 || half == 2, "within a vector");
        if constexpr (half == 1) {
            const F x = _mm_shuffle_ps(v, w, _MM_SHUFFLE(2, 0, 2, 0));
            const F y = _mm_shuffle_ps(v, w, _MM_SHUFFLE(3, 1, 3, 1));
            const F s = _mm_add_ps(x, y), d = _mm_sub_ps(x, y);
            v = _mm_unpacklo_ps(s, d);
            w = _mm_unpackhi_ps(s, d);
        } else {
            const F x = _mm_movelh_ps(v, w), y = _mm_movehl_ps(w, v);
            const F s = _mm_add_ps(x, y), d = _mm_sub_ps(x, y);
            v = _mm_movelh_ps(s, d);
            w = _mm_movehl_ps(d, s);
        }
    }
    // Lanes of a where mask is all ones, of b where it is 0.
    static F select(I mask, F a, F b) {
        const F m = _mm_castsi128_ps(mask);
        return _mm_or_ps(_mm_and_ps(m, a), _mm_andnot_ps(m, b));
    }
    // In each group of four lanes (here the vector), every lane takes the
    // one below it, and the first takes inputs[group].
    static F shiftIntoGroups(F v, const float* inputs) {
        return _mm_move_ss(_mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(v), 4)), _mm_set_ss(inputs[0]));
    }
    template <int lane>
    static float laneOf(F v) {
        return _mm_cvtss_f32(_mm_shuffle_ps(v, v, _MM_SHUFFLE(lane, lane, lane, lane)));
    }

    // Row i's lane j becomes row j's lane i.
    static void transpose(F (&rows)[kLanes]) { _MM_TRANSPOSE4_PS(rows[0], rows[1], rows[2], rows[3]); }

    // Each vector's lanes summed in a tree over halves (lane j plus lane
    // j + 2, then lane 0 plus lane 1): the sums of a and of b.
    static void sumHalves(F a, F b, float& sumA, float& sumB) {
        const F s = _mm_add_ps(_mm_movelh_ps(a, b), _mm_movehl_ps(b, a));
        const F t = _mm_add_ps(s, _mm_shuffle_ps(s, s, _MM_SHUFFLE(3, 3, 1, 1)));
        sumA = _mm_cvtss_f32(t);
        sumB = _mm_cvtss_f32(_mm_movehl_ps(t, t));
    }
};

#pragma once
// Four float lanes in Advanced SIMD (NEON), the AArch64 baseline. Every
// operation is the lane-wise form of one scalar operation of the plain
// process, rounded alike and flushed alike under FPCR.FZ; the build keeps the
// multiplies and adds apart (-ffp-contract=off), so no fmla appears.
#include <arm_neon.h>

#include <cstdint>

struct LanesNeon {
    using F = float32x4_t;
    using I = uint32x4_t;
    static constexpr int kLanes = 4;

    static F broadcast(float x) { return vdupq_n_f32(x); }
    static F load(const float* p) { return vld1q_f32(p); }
    static void store(float* p, F v) { vst1q_f32(p, v); }
    static F mul(F a, F b) { return vmulq_f32(a, b); }
    static F add(F a, F b) { return vaddq_f32(a, b); }
    static F sub(F a, F b) { return vsubq_f32(a, b); }

    // clampTo's two selects lane by lane: a < b ? a : b, and a > b ? a : b
    // (a NaN in a gives b), where vminq_f32 and vmaxq_f32 would give the NaN.
    static F min(F a, F b) { return vbslq_f32(vcltq_f32(a, b), a, b); }
    static F max(F a, F b) { return vbslq_f32(vcgtq_f32(a, b), a, b); }

    // The bits of each lane, and back.
    static I bitsOf(F v) { return vreinterpretq_u32_f32(v); }
    static F floatOf(I v) { return vreinterpretq_f32_u32(v); }

    // Toward zero, as a static_cast of a float to int32_t.
    static I truncate(F v) { return vreinterpretq_u32_s32(vcvtq_s32_f32(v)); }
    static I broadcastIndex(uint32_t x) { return vdupq_n_u32(x); }
    static I laneOffsets() {
        static const uint32_t offsets[kLanes] = {0, 1, 2, 3};
        return vld1q_u32(offsets);
    }
    static I addIndex(I a, I b) { return vaddq_u32(a, b); }
    static I subIndex(I a, I b) { return vsubq_u32(a, b); }
    static I andIndex(I a, I b) { return vandq_u32(a, b); }
    // All ones where a > b, for lanes below 2^31; the others 0.
    static I greaterIndex(I a, I b) { return vcgtq_u32(a, b); }
    // b where mask is 0, else 0.
    static I andNotIndex(I mask, I b) { return vbicq_u32(b, mask); }
    static I orIndex(I a, I b) { return vorrq_u32(a, b); }
    // Whether any bit of any lane is set.
    static bool anyBitSet(I v) { return vmaxvq_u32(v) != 0; }
    static uint32_t firstIndex(I v) { return vgetq_lane_u32(v, 0); }
    static bool allLanesEqual(I v) { return vminvq_u32(vceqq_u32(v, vdupq_laneq_u32(v, 0))) == 0xffffffffu; }
    static void storeIndex(uint32_t* p, I v) { vst1q_u32(p, v); }
    static I loadIndex(const uint32_t* p) { return vld1q_u32(p); }
    // base[at[j]] and base[at[j] + 1] for each lane j.
    static void gatherPairs(const float* base, const uint32_t* at, F& first, F& second) {
        const F low = vcombine_f32(vld1_f32(base + at[0]), vld1_f32(base + at[1]));
        const F high = vcombine_f32(vld1_f32(base + at[2]), vld1_f32(base + at[3]));
        first = vuzp1q_f32(low, high);
        second = vuzp2q_f32(low, high);
    }
    // The largest whole number not above each lane, as a number and as a
    // float, for lanes within the 32-bit range.
    static void floorOf(F v, I& whole, F& wholeFloat) {
        wholeFloat = vrndmq_f32(v);
        whole = vreinterpretq_u32_s32(vcvtq_s32_f32(wholeFloat));
    }

    // In each of v and w on its own, lane j and lane j + half (j's bit
    // `half` clear) become their sum and difference.
    template <int half>
    static void butterfly(F& v, F& w) {
        static_assert(half == 1 || half == 2, "within a vector");
        if constexpr (half == 1) {
            const F x = vuzp1q_f32(v, w), y = vuzp2q_f32(v, w);
            const F s = vaddq_f32(x, y), d = vsubq_f32(x, y);
            v = vzip1q_f32(s, d);
            w = vzip2q_f32(s, d);
        } else {
            const F x = vcombine_f32(vget_low_f32(v), vget_low_f32(w));
            const F y = vcombine_f32(vget_high_f32(v), vget_high_f32(w));
            const F s = vaddq_f32(x, y), d = vsubq_f32(x, y);
            v = vcombine_f32(vget_low_f32(s), vget_low_f32(d));
            w = vcombine_f32(vget_high_f32(s), vget_high_f32(d));
        }
    }
    // Lanes of a where mask is all ones, of b where it is 0.
    static F select(I mask, F a, F b) { return vbslq_f32(mask, a, b); }
    // In each group of four lanes (here the vector), every lane takes the
    // one below it, and the first takes inputs[group].
    static F shiftIntoGroups(F v, const float* inputs) { return vextq_f32(vdupq_n_f32(inputs[0]), v, 3); }
    template <int lane>
    static float laneOf(F v) {
        return vgetq_lane_f32(v, lane);
    }

    // Row i's lane j becomes row j's lane i.
    static void transpose(F (&rows)[kLanes]) {
        const float32x4x2_t low = vtrnq_f32(rows[0], rows[1]), high = vtrnq_f32(rows[2], rows[3]);
        rows[0] = vcombine_f32(vget_low_f32(low.val[0]), vget_low_f32(high.val[0]));
        rows[1] = vcombine_f32(vget_low_f32(low.val[1]), vget_low_f32(high.val[1]));
        rows[2] = vcombine_f32(vget_high_f32(low.val[0]), vget_high_f32(high.val[0]));
        rows[3] = vcombine_f32(vget_high_f32(low.val[1]), vget_high_f32(high.val[1]));
    }

    // Each vector's lanes summed in a tree over halves (lane j plus lane
    // j + 2, then lane 0 plus lane 1): the sums of a and of b.
    static void sumHalves(F a, F b, float& sumA, float& sumB) {
        const F s = vaddq_f32(vcombine_f32(vget_low_f32(a), vget_low_f32(b)),
                              vcombine_f32(vget_high_f32(a), vget_high_f32(b)));
        const F t = vpaddq_f32(s, s);
        sumA = vgetq_lane_f32(t, 0);
        sumB = vgetq_lane_f32(t, 1);
    }
};

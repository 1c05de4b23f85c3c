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
};

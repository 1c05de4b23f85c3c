#pragma once
// clamp(x, lo, hi) as the engine computes it: v = x < hi ? x : hi, then
// v > lo ? v : lo. A NaN fails the first comparison and yields hi. Internal
// linkage, so that a copy compiled with wider instructions never stands in for
// another translation unit's at link time.
namespace {

inline float clampTo(float x, float lo, float hi) {
    const float v = x < hi ? x : hi;
    return v > lo ? v : lo;
}

}  // namespace

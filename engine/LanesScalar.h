#pragma once
// One float lane: the plain build of a kernel written for vector lanes.
struct LanesScalar {
    using F = float;
    static constexpr int kLanes = 1;

    static F load(const float* p) { return *p; }
    static void store(float* p, F v) { *p = v; }
    static F mul(F a, F b) { return a * b; }
    static F add(F a, F b) { return a + b; }
    static F sub(F a, F b) { return a - b; }
};

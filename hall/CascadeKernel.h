#pragma once
// Two channels through a chain of S state-variable sections in vectors of
// L lanes, in groups of four lanes per channel (a vector holds one group or
// two), lane k of a group section k. Each round every section takes what
// the one before it gave in the round before, so section k works on sample
// n - k: the chain's sections run side by side instead of each waiting on
// the one before it. The first and last rounds of a stretch leave the
// sections without a sample alone; the lanes beyond the chain compute
// nothing that is read. Each lane rounds as the plain filterSample.
//
// Internal linkage, as for every kernel header.
#include "hall/HallKernels.h"

namespace {

template <class L, int S>
void runCascade(const hall::CascadeRun& run) {
    using F = typename L::F;
    using I = typename L::I;
    constexpr int kGroup = 4;
    constexpr int kGroups = L::kLanes / kGroup;  // channels per vector
    constexpr int kVectors = 2 / kGroups;
    static_assert(S <= kGroup && kGroups * kVectors == 2, "a channel's chain in a group of four lanes");

    // Coefficients and state in lane order, zero beyond the chain.
    alignas(64) float rows[8][kVectors][L::kLanes] = {};
    for (int v = 0; v < kVectors; ++v) {
        for (int g = 0; g < kGroups; ++g) {
            const int channel = v * kGroups + g;
            for (int k = 0; k < S; ++k) {
                const hall::SvfCoefficients& c = run.sections[k];
                const float values[8] = {c.a1, c.a2, c.a3, c.m0, c.m1, c.m2, run.state[channel][k].s1,
                                         run.state[channel][k].s2};
                for (int r = 0; r < 8; ++r) rows[r][v][g * kGroup + k] = values[r];
            }
        }
    }
    F a1[kVectors], a2[kVectors], a3[kVectors], m0[kVectors], m1[kVectors], m2[kVectors], s1[kVectors], s2[kVectors];
    F y[kVectors];
    for (int v = 0; v < kVectors; ++v) {
        a1[v] = L::load(rows[0][v]);
        a2[v] = L::load(rows[1][v]);
        a3[v] = L::load(rows[2][v]);
        m0[v] = L::load(rows[3][v]);
        m1[v] = L::load(rows[4][v]);
        m2[v] = L::load(rows[5][v]);
        s1[v] = L::load(rows[6][v]);
        s2[v] = L::load(rows[7][v]);
        y[v] = L::broadcast(0);
    }
    const I section = L::andIndex(L::laneOffsets(), L::broadcastIndex(kGroup - 1));
    const I beyond = L::addIndex(section, L::broadcastIndex(static_cast<uint32_t>(run.count)));

    // Round n: section k on sample n - k, where there is one.
    const auto round = [&](int n, bool edge) {
        const I active = L::andIndex(L::greaterIndex(beyond, L::broadcastIndex(static_cast<uint32_t>(n))),
                                     L::greaterIndex(L::broadcastIndex(static_cast<uint32_t>(n + 1)), section));
        for (int v = 0; v < kVectors; ++v) {
            float inputs[kGroups];
            for (int g = 0; g < kGroups; ++g) inputs[g] = n < run.count ? run.samples[v * kGroups + g][n] : 0.0f;
            const F x = L::shiftIntoGroups(y[v], inputs);
            const F v3 = L::sub(x, s2[v]);
            const F v1 = L::add(L::mul(a1[v], s1[v]), L::mul(a2[v], v3));
            const F v2 = L::add(L::add(s2[v], L::mul(a2[v], s1[v])), L::mul(a3[v], v3));
            const F next1 = L::sub(L::add(v1, v1), s1[v]);
            const F next2 = L::sub(L::add(v2, v2), s2[v]);
            s1[v] = edge ? L::select(active, next1, s1[v]) : next1;
            s2[v] = edge ? L::select(active, next2, s2[v]) : next2;
            y[v] = L::add(L::add(L::mul(m0[v], x), L::mul(m1[v], v1)), L::mul(m2[v], v2));
            const int done = n - (S - 1);
            if (done >= 0) {
                run.samples[v * kGroups][done] = L::template laneOf<S - 1>(y[v]);
                if constexpr (kGroups == 2) run.samples[v * kGroups + 1][done] = L::template laneOf<kGroup + S - 1>(y[v]);
            }
        }
    };
    const int rounds = run.count + S - 1;
    int n = 0;
    for (; n < S - 1 && n < rounds; ++n) round(n, true);
    for (; n < run.count; ++n) round(n, false);
    for (; n < rounds; ++n) round(n, true);

    for (int v = 0; v < kVectors; ++v) {
        L::store(rows[6][v], s1[v]);
        L::store(rows[7][v], s2[v]);
        for (int g = 0; g < kGroups; ++g) {
            for (int k = 0; k < S; ++k) {
                run.state[v * kGroups + g][k] = {rows[6][v][g * kGroup + k], rows[7][v][g * kGroup + k]};
            }
        }
    }
}

}  // namespace

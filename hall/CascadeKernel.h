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
    constexpr int kRows = 9;
    alignas(64) float rows[kRows][kVectors][L::kLanes] = {};
    for (int v = 0; v < kVectors; ++v) {
        for (int g = 0; g < kGroups; ++g) {
            const int channel = v * kGroups + g;
            for (int k = 0; k < S; ++k) {
                const hall::SvfCoefficients& c = run.sections[k];
                const float values[kRows] = {c.d1, c.b2, c.b3, c.m0, c.p1, c.p2, c.p3, run.state[channel][k].s1,
                                             run.state[channel][k].s2};
                for (int r = 0; r < kRows; ++r) rows[r][v][g * kGroup + k] = values[r];
            }
        }
    }
    F d1[kVectors], b2[kVectors], b3[kVectors], m0[kVectors], p1[kVectors], p2[kVectors], p3[kVectors];
    F s1[kVectors], s2[kVectors], y[kVectors];
    for (int v = 0; v < kVectors; ++v) {
        d1[v] = L::load(rows[0][v]);
        b2[v] = L::load(rows[1][v]);
        b3[v] = L::load(rows[2][v]);
        m0[v] = L::load(rows[3][v]);
        p1[v] = L::load(rows[4][v]);
        p2[v] = L::load(rows[5][v]);
        p3[v] = L::load(rows[6][v]);
        s1[v] = L::load(rows[7][v]);
        s2[v] = L::load(rows[8][v]);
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
            const F next1 = L::add(L::mul(d1[v], s1[v]), L::mul(b2[v], v3));
            const F next2 = L::add(L::add(s2[v], L::mul(b2[v], s1[v])), L::mul(b3[v], v3));
            y[v] = L::add(L::mul(m0[v], x), L::add(L::mul(p3[v], v3), L::add(L::mul(p1[v], s1[v]), L::mul(p2[v], s2[v]))));
            s1[v] = edge ? L::select(active, next1, s1[v]) : next1;
            s2[v] = edge ? L::select(active, next2, s2[v]) : next2;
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
        L::store(rows[7][v], s1[v]);
        L::store(rows[8][v], s2[v]);
        for (int g = 0; g < kGroups; ++g) {
            for (int k = 0; k < S; ++k) {
                run.state[v * kGroups + g][k] = {rows[7][v][g * kGroup + k], rows[8][v][g * kGroup + k]};
            }
        }
    }
}

}  // namespace

#pragma once
// Both channels' chains over a run of whole pieces, in vectors of L, each
// lane rounded as the scalar operation so that every sample gets the bits
// it gets alone. Per piece and channel, 8 stages:
//   v = x + g × delayed;   x = delayed - g × v;   stored = v
// gathering the bits of every value stored.
//
// A stage waits on the previous one for the same samples through an add, a
// multiply and a subtract; both channels go through each stage together so
// that the two chains overlap. The loops are unrolled so that the piece's
// samples are registers, not stack slots: through memory, each stage would
// also wait on a store and a load.
//
// With the direct response to take out, its DC blockers run a piece ahead,
// a few samples after each stage: their serial chain (a multiply, a
// subtract and an add per sample) is as long as the piece's chains, and
// the two overlap rather than follow each other.
//
// Internal linkage, as for every kernel header: no copy built with wider
// instructions can stand in for the baseline one at link time.
#include "engine/AdmittedLanes.h"
#include "mix/DiffusionKernels.h"

namespace {

using DirectHistory = DirectResponse::History;

// The comb sums of the direct term of the piece at `offset`.
template <class L>
inline void sumDirect(const DiffusionRun& run, int offset, float (&sums)[2][DiffusionRun::kPiece]) {
    using F = typename L::F;
    const F gain = L::broadcast(run.inputGain);
#pragma GCC unroll 2
    for (int channel = 0; channel < 2; ++channel) {
#pragma GCC unroll 16
        for (int k = 0; k < DiffusionRun::kPiece / L::kLanes; ++k) {
            const F x = L::mul(admittedLanes<L>(L::load(run.inputs[channel] + offset + k * L::kLanes)), gain);
            L::store(sums[channel] + k * L::kLanes, directSum(x, [](F a, F b) { return L::add(a, b); }));
        }
    }
}

// Samples `from` to `from + count` of the summed piece through both
// blockers.
inline void blockDirectSums(DirectHistory& left, DirectHistory& right, const float (&sums)[2][DiffusionRun::kPiece],
                            float (&blocked)[2][DiffusionRun::kPiece], int from, int count) {
    for (int i = from; i < from + count; ++i) {
        blocked[0][i] = blockDirect(left, sums[0][i]);
        blocked[1][i] = blockDirect(right, sums[1][i]);
    }
}

// x within ±limit: clampInLoop's two selects, with the bound's negation
// exact (-0 - limit).
template <class L>
inline typename L::F withinLimit(typename L::F x, typename L::F limit) {
    return L::max(L::min(x, limit), L::sub(L::broadcast(-0.0f), limit));
}

template <class L, bool kDirect>
bool runChainsOf(const DiffusionRun& run) {
    using F = typename L::F;
    typename L::I written = L::broadcastIndex(0);
    constexpr int kStages = DiffusionRun::kStages, kPiece = DiffusionRun::kPiece;
    constexpr int kVectors = kPiece / L::kLanes;
    static_assert(kVectors * L::kLanes == kPiece, "a piece is whole vectors");
    constexpr int kBlockedPerStage = kPiece / kStages;
    static_assert(kBlockedPerStage * kStages == kPiece, "a piece's blocker steps spread evenly over the stages");
    // The histories stay in registers: through memory, each blocker step
    // would also wait on a store and a load.
    DirectHistory left{}, right{};
    float sums[2][kPiece];
    float blocked[2][2][kPiece];  // [piece parity][channel]
    const F lo = L::broadcast(Duskhaven::kOutputClampLow), hi = L::broadcast(Duskhaven::kOutputClampHigh);
    using Output = DiffusionRun::Output;
    // Where no ring's write starts at its slot 0, none starts there.
    uint32_t shortestMask = run.ringMasks[0][0];
    for (int channel = 0; channel < 2; ++channel) {
        for (int stage = 0; stage < kStages; ++stage) {
            shortestMask = run.ringMasks[channel][stage] < shortestMask ? run.ringMasks[channel][stage] : shortestMask;
        }
    }
    const Output output = run.output;
    const float* const limits = run.limits;
    // What is given for the lanes of x at `at`.
    const auto limited = [limits](F x, int at) { return limits ? withinLimit<L>(x, L::load(limits + at)) : x; };
    if constexpr (kDirect) {
        left = run.direct[0];
        right = run.direct[1];
        sumDirect<L>(run, 0, sums);
        blockDirectSums(left, right, sums, blocked[0], 0, kPiece);
    }
    for (int piece = 0; piece < run.pieces; ++piece) {
        const int offset = piece * kPiece;
        const uint32_t t = run.start + static_cast<uint32_t>(offset);
        const int parity = piece & 1;
        const bool ahead = kDirect && piece + 1 < run.pieces;
        if (ahead) sumDirect<L>(run, offset + kPiece, sums);
        F g[kVectors];
        F x[2][kVectors];
#pragma GCC unroll 16
        for (int k = 0; k < kVectors; ++k) g[k] = L::load(run.gains + offset + k * L::kLanes);
#pragma GCC unroll 2
        for (int channel = 0; channel < 2; ++channel) {
#pragma GCC unroll 16
            for (int k = 0; k < kVectors; ++k) {
                float* const samples = run.samples[channel] + offset + k * L::kLanes;
                const F in = L::load(samples);
                x[channel][k] = kDirect ? echoesOf<L>(in, L::load(blocked[parity][channel] + k * L::kLanes),
                                                      L::load(run.makeUps + offset + k * L::kLanes), lo, hi)
                                        : in;
                if (output == Output::kBoth) L::store(run.plain[channel] + offset + k * L::kLanes, x[channel][k]);
                if (output == Output::kInput) L::store(samples, limited(x[channel][k], offset + k * L::kLanes));
            }
        }
#pragma GCC unroll 8
        for (int stage = 0; stage < kStages; ++stage) {
#pragma GCC unroll 2
            for (int channel = 0; channel < 2; ++channel) {
                float* ring = run.rings[channel][stage];
                const uint32_t mask = run.ringMasks[channel][stage];
                const float* delayed = ring + ((t - run.delays[channel][stage]) & mask);
                float* stored = ring + (t & mask);
#pragma GCC unroll 16
                for (int k = 0; k < kVectors; ++k) {
                    const F d = L::load(delayed + k * L::kLanes);
                    const F v = L::add(x[channel][k], L::mul(g[k], d));
                    x[channel][k] = L::sub(d, L::mul(g[k], v));
                    L::store(stored + k * L::kLanes, v);
                    written = L::orIndex(written, L::bitsOf(v));
                }
            }
            if (ahead) {
                blockDirectSums(left, right, sums, blocked[parity ^ 1], stage * kBlockedPerStage, kBlockedPerStage);
            }
        }
        // A ring's start again after its end, once the piece has written it:
        // no stage reads what the same piece writes, as every delay is at
        // least a piece. Here, out of the stages, its test takes no branch
        // in their loop.
        if ((t & shortestMask) == 0) {
            for (int channel = 0; channel < 2; ++channel) {
                for (int stage = 0; stage < kStages; ++stage) {
                    const uint32_t mask = run.ringMasks[channel][stage];
                    if ((t & mask) != 0) continue;
                    float* ring = run.rings[channel][stage];
                    for (int k = 0; k < kVectors; ++k) {
                        L::store(ring + mask + 1 + k * L::kLanes, L::load(ring + k * L::kLanes));
                    }
                }
            }
        }
        if (output == Output::kInput) continue;
#pragma GCC unroll 2
        for (int channel = 0; channel < 2; ++channel) {
#pragma GCC unroll 16
            for (int k = 0; k < kVectors; ++k) {
                L::store(run.samples[channel] + offset + k * L::kLanes, limited(x[channel][k], offset + k * L::kLanes));
            }
        }
    }
    if constexpr (kDirect) {
        run.direct[0] = left;
        run.direct[1] = right;
    }
    return L::anyBitSet(written);
}

template <class L>
bool runDiffusion(const DiffusionRun& run) {
    return run.direct ? runChainsOf<L, true>(run) : runChainsOf<L, false>(run);
}

}  // namespace

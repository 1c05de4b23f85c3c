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
// Internal linkage, as for every kernel header: no copy built with wider
// instructions can stand in for the baseline one at link time.
#include "mix/DiffusionKernels.h"

namespace {

template <class L>
bool runDiffusion(const DiffusionRun& run) {
    using F = typename L::F;
    typename L::I written = L::broadcastIndex(0);
    constexpr int kStages = DiffusionRun::kStages, kPiece = DiffusionRun::kPiece;
    constexpr int kVectors = kPiece / L::kLanes;
    static_assert(kVectors * L::kLanes == kPiece, "a piece is whole vectors");
    const uint32_t mask = run.ringMask;
    for (int piece = 0; piece < run.pieces; ++piece) {
        const int offset = piece * kPiece;
        const uint32_t t = run.start + static_cast<uint32_t>(offset);
        const uint32_t write = t & mask;
        F g[kVectors];
        F x[2][kVectors];
#pragma GCC unroll 16
        for (int k = 0; k < kVectors; ++k) g[k] = L::load(run.gains + offset + k * L::kLanes);
#pragma GCC unroll 2
        for (int channel = 0; channel < 2; ++channel) {
#pragma GCC unroll 16
            for (int k = 0; k < kVectors; ++k) x[channel][k] = L::load(run.samples[channel] + offset + k * L::kLanes);
        }
#pragma GCC unroll 8
        for (int stage = 0; stage < kStages; ++stage) {
#pragma GCC unroll 2
            for (int channel = 0; channel < 2; ++channel) {
                float* ring = run.rings[channel][stage];
                const float* delayed = ring + ((t - run.delays[channel][stage]) & mask);
                float* stored = ring + write;
#pragma GCC unroll 16
                for (int k = 0; k < kVectors; ++k) {
                    const F d = L::load(delayed + k * L::kLanes);
                    const F v = L::add(x[channel][k], L::mul(g[k], d));
                    x[channel][k] = L::sub(d, L::mul(g[k], v));
                    L::store(stored + k * L::kLanes, v);
                    written = L::orIndex(written, L::bitsOf(v));
                    // The ring's start again after its end.
                    if (write == 0) L::store(stored + mask + 1 + k * L::kLanes, v);
                }
            }
        }
#pragma GCC unroll 2
        for (int channel = 0; channel < 2; ++channel) {
#pragma GCC unroll 16
            for (int k = 0; k < kVectors; ++k) L::store(run.samples[channel] + offset + k * L::kLanes, x[channel][k]);
        }
    }
    return L::anyBitSet(written);
}

}  // namespace

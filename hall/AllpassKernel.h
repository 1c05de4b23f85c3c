#pragma once
// An all-pass chain's stretch in vectors of L lanes of samples, each stage
// in the run's pieces, each lane rounded as the plain code rounds it.
//
// Internal linkage, as for every kernel header.
#include "engine/IdlePath.h"
#include "hall/HallKernels.h"
#include "hall/LaneBits.h"

namespace {

template <class L>
uint32_t runAllpassChain(const hall::AllpassRun& run) {
    using F = typename L::F;
    using I = typename L::I;
    const F gain = L::broadcast(run.gain);
    // The bits of what the stages store: by lane, then one by one.
    I laneBits = L::broadcastIndex(0);
    uint32_t bits = 0;
    for (int s = 0; s < run.stages; ++s) {
        float* const ring = run.rings[s];
        const uint32_t mask = run.masks[s], delay = run.delays[s];
        for (int done = 0; done < run.count;) {
            const uint32_t t = run.position + static_cast<uint32_t>(done);
            const uint32_t write = t & mask, read = (t - delay) & mask;
            const int n = run.piece(s, done);
            float* const x = run.samples + done;
            const float* const delayed = ring + read;
            float* const stored = ring + write;
            int i = 0;
            for (; i + L::kLanes <= n; i += L::kLanes) {
                const F d = L::load(delayed + i);
                const F h = L::add(L::load(x + i), L::mul(gain, d));
                L::store(x + i, L::sub(d, L::mul(gain, h)));
                L::store(stored + i, h);
                if constexpr (kIdlePath) laneBits = L::orIndex(laneBits, L::bitsOf(h));
            }
            for (; i < n; ++i) {
                const float h = x[i] + run.gain * delayed[i];
                x[i] = delayed[i] - run.gain * h;
                stored[i] = h;
                if constexpr (kIdlePath) bits |= __builtin_bit_cast(uint32_t, h);
            }
            run.mirror(s, write, n);
            done += n;
        }
    }
    return kIdlePath ? bits | bitsOfLanes<L>(laneBits) : 0;
}

}  // namespace

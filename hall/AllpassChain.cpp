/*
 * Runs a block in place through a chain of all-pass stages whose rings lie end to end in one
 * allocation. prepare lays out the rings and must come before process, which hands their pointers
 * to a kernel and then advances the one position all stages share. Each stage finishes the whole
 * block before the next reads it.
 */
#include "hall/AllpassChain.h"

#include <algorithm>
#include <cmath>

#include "engine/IdlePath.h"
#include "hall/ValueBits.h"

namespace hall {
namespace {

// Each stage in the run's pieces, which the compiler runs in vectors.
uint32_t runAllpass(const AllpassRun& run) {
    const float gain = run.gain;
    uint32_t bits = 0;
    for (int s = 0; s < run.stages; ++s) {
        float* const ring = run.rings[s];
        const uint32_t mask = run.masks[s], delay = run.delays[s];
        for (int done = 0; done < run.count;) {
            const uint32_t t = run.position + static_cast<uint32_t>(done);
            const uint32_t write = t & mask, read = (t - delay) & mask;
            const int n = run.piece(s, done);
            // The restrict promises hold only while piece keeps the stretch read and the stretch
            // written from overlapping, which matters most at short delays.
            float* __restrict const x = run.samples + done;
            const float* __restrict const delayed = ring + read;
            float* __restrict const stored = ring + write;
            for (int i = 0; i < n; ++i) {
                const float h = x[i] + gain * delayed[i];
                x[i] = delayed[i] - gain * h;
                stored[i] = h;
                if constexpr (kIdlePath) bits |= __builtin_bit_cast(uint32_t, h);
            }
            run.mirror(s, write, n);
            done += n;
        }
    }
    return bits;
}

}  // namespace

void AllpassChain::prepare(const double* delaysMs, int count, int sampleRate, int rateCap) {
    stageCount = std::min(count, kMaxStages);
    // Above rateCap the delays stop growing in samples, so they get shorter in time.
    const int rate = std::min(sampleRate, rateCap);
    uint32_t total = 0;
    for (int s = 0; s < stageCount; ++s) {
        const double samples = std::floor(delaysMs[s] * rate / 1000 + 0.5);
        const uint32_t delay = samples < 1 ? 1 : static_cast<uint32_t>(samples);
        // A power of two lets a mask wrap the position: 10 ms at 48000 Hz is 480 samples, plus 32
        // makes 512, mask 511.
        uint32_t size = 1;
        while (size < delay + kPiece) size <<= 1;
        stages[s] = {total, size - 1, delay};
        total += size + AllpassRun::kMirror;
    }
    if (memory.size() < total) memory.resize(total);
    clear();
}

void AllpassChain::clear() {
    std::fill(memory.begin(), memory.end(), 0.0f);
    position = 0;
    writtenBits = 0;
}

void AllpassChain::process(const HallKernels* kernels, float* samples, int count, float gain) {
    AllpassRun run{samples, count, gain, position, stageCount, {}, {}, {}};
    for (int s = 0; s < stageCount; ++s) {
        run.rings[s] = memory.data() + stages[s].offset;
        run.masks[s] = stages[s].mask;
        run.delays[s] = stages[s].delay;
    }
    const uint32_t bits = (kernels ? kernels->allpass : runAllpass)(run);
    if constexpr (kIdlePath) writtenBits |= bits;
    // Unsigned overflow is harmless here, since every ring size divides 2^32.
    position += static_cast<uint32_t>(count);
}

uint32_t AllpassChain::storedBits() const { return bitsOf(memory.data(), static_cast<int>(memory.size())); }

}  // namespace hall

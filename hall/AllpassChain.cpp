#include "hall/AllpassChain.h"

#include <algorithm>
#include <cmath>

namespace hall {

void AllpassChain::prepare(const double* delaysMs, int count, int sampleRate, int rateCap) {
    stageCount = std::min(count, kMaxStages);
    const int rate = std::min(sampleRate, rateCap);
    uint32_t total = 0;
    for (int s = 0; s < stageCount; ++s) {
        const double samples = std::floor(delaysMs[s] * rate / 1000 + 0.5);
        const uint32_t delay = samples < 1 ? 1 : static_cast<uint32_t>(samples);
        uint32_t size = 1;
        while (size < delay + kPiece) size <<= 1;
        stages[s] = {total, size - 1, delay};
        total += size;
    }
    if (memory.size() < total) memory.resize(total);
    clear();
}

void AllpassChain::clear() {
    std::fill(memory.begin(), memory.end(), 0.0f);
    position = 0;
}

// Each stage in pieces no longer than its delay, between the ring's ends:
// a piece then reads only what was written before it, and what it reads and
// what it writes lie apart, so the compiler runs it in vectors.
void AllpassChain::process(float* samples, int count, float gain) {
    for (int s = 0; s < stageCount; ++s) {
        float* const ring = memory.data() + stages[s].offset;
        const uint32_t mask = stages[s].mask, delay = stages[s].delay;
        for (int done = 0; done < count;) {
            const uint32_t t = position + static_cast<uint32_t>(done);
            const uint32_t write = t & mask, read = (t - delay) & mask;
            const uint32_t room =
                std::min({static_cast<uint32_t>(count - done), delay, mask + 1 - delay, mask + 1 - write, mask + 1 - read});
            const int n = static_cast<int>(room);
            float* __restrict const x = samples + done;
            const float* __restrict const delayed = ring + read;
            float* __restrict const stored = ring + write;
            for (int i = 0; i < n; ++i) {
                const float h = x[i] + gain * delayed[i];
                x[i] = delayed[i] - gain * h;
                stored[i] = h;
            }
            done += n;
        }
    }
    position += static_cast<uint32_t>(count);
}

}  // namespace hall

#include "hall/AllpassChain.h"

#include <algorithm>
#include <cmath>

#include "engine/IdlePath.h"

namespace hall {

void AllpassChain::prepare(const double* delaysMs, int count, int sampleRate, int rateCap) {
    stageCount = std::min(count, kMaxStages);
    const int rate = std::min(sampleRate, rateCap);
    uint32_t total = 0;
    for (int s = 0; s < stageCount; ++s) {
        const double samples = std::floor(delaysMs[s] * rate / 1000 + 0.5);
        const uint32_t delay = samples < 1 ? 1 : static_cast<uint32_t>(samples);
        uint32_t size = 1;
        while (size <= delay) size <<= 1;
        stages[s] = {total, size - 1, delay};
        total += size;
    }
    if (memory.size() < total) memory.resize(total);
    clear();
}

void AllpassChain::clear() {
    std::fill(memory.begin(), memory.end(), 0.0f);
    position = 0;
    writtenBits = 0;
}

void AllpassChain::process(float* samples, int count, float gain) {
    uint32_t bits = 0;
    for (int s = 0; s < stageCount; ++s) {
        float* const ring = memory.data() + stages[s].offset;
        const uint32_t mask = stages[s].mask, delay = stages[s].delay;
        uint32_t t = position;
        for (int i = 0; i < count; ++i, ++t) {
            const float delayed = ring[(t - delay) & mask];
            const float h = samples[i] + gain * delayed;
            samples[i] = delayed - gain * h;
            ring[t & mask] = h;
            bits |= __builtin_bit_cast(uint32_t, h);
        }
    }
    position += static_cast<uint32_t>(count);
    if constexpr (kIdlePath) writtenBits |= bits;
}

uint32_t AllpassChain::storedBits() const {
    uint32_t bits = 0;
    for (float v : memory) bits |= __builtin_bit_cast(uint32_t, v);
    return bits;
}

}  // namespace hall

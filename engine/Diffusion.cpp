#include "engine/Diffusion.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Spread from 0.4 to 4.9 ms, no two alike: longer ones would smear the
// echoes of the shortest decays into a longer decay; shorter ones would leave
// gaps between the echoes of the largest rooms.
constexpr double kDelayMs[2][Diffusion::kStages] = {
    {0.37, 0.61, 0.97, 1.43, 1.97, 2.71, 3.53, 4.61},
    {0.43, 0.67, 1.07, 1.51, 2.11, 2.87, 3.79, 4.93},
};
constexpr int kHighestRate = 384000;

}  // namespace

void Diffusion::reset(int sampleRate, float amount, int frames) {
    std::memset(rings, 0, sizeof rings);
    position = 0;
    const int rate = std::clamp(sampleRate, 1, kHighestRate);
    chainDelay[0] = chainDelay[1] = 0;
    std::memset(directRings, 0, sizeof directRings);
    for (int channel = 0; channel < 2; ++channel) {
        for (int stage = 0; stage < kStages; ++stage) {
            const double samples = std::floor(kDelayMs[channel][stage] * rate / 1000.0 + 0.5);
            delays[channel][stage] = static_cast<uint32_t>(std::max(samples, 1.0));
            chainDelay[channel] += delays[channel][stage];
        }
    }
    glideFrames = frames;
    jumpTo(amount);
}

void Diffusion::jumpTo(float amount) {
    gain.jumpTo(kMaxGain * amount);
    blend.jumpTo(amount > 0 ? 1.0f : 0.0f);
}

void Diffusion::setAmount(float amount) {
    gain.glideTo(kMaxGain * amount, glideFrames);
    blend.glideTo(amount > 0 ? 1.0f : 0.0f, glideFrames);
}

void Diffusion::process(int count, float* left, float* right, const float* directLeft, const float* directRight) {
    for (int done = 0; done < count;) {
        const int n = std::min(kSpan, count - done);
        processSpan(n, left + done, right + done, directLeft + done, directRight + done);
        done += n;
    }
}

void Diffusion::processSpan(int count, float* left, float* right, const float* directLeft,
                            const float* directRight) {
    gain.fill(spanGains, count);
    const bool chained = blend.holding(1);
    if (!chained) {
        blend.fill(spanBlends, count);
        std::memcpy(plainLeft, left, sizeof(float) * static_cast<size_t>(count));
        std::memcpy(plainRight, right, sizeof(float) * static_cast<size_t>(count));
    }
    // The echoes through the chain, the direct term through its delay.
    for (int i = 0; i < count; ++i) {
        left[i] = left[i] - directLeft[i];
        right[i] = right[i] - directRight[i];
    }
    runChain(0, count, left, spanGains);
    runChain(1, count, right, spanGains);
    delayDirect(0, count, directLeft, left);
    delayDirect(1, count, directRight, right);
    position += static_cast<uint32_t>(count);
    if (chained) return;
    for (int i = 0; i < count; ++i) {
        const float b = spanBlends[i];
        if (b == 0) {
            left[i] = plainLeft[i];
            right[i] = plainRight[i];
        } else if (b < 1) {
            left[i] = plainLeft[i] * (1 - b) + left[i] * b;
            right[i] = plainRight[i] * (1 - b) + right[i] * b;
        }
    }
}

// Adds the direct term as it was chainDelay samples ago to `samples`. The
// span is written into the ring before the delayed samples are read, which
// gives what sample after sample gives, as the delay is far shorter than the
// ring.
void Diffusion::delayDirect(int channel, int count, const float* direct, float* samples) {
    float* ring = directRings[channel];
    for (int done = 0; done < count;) {
        const uint32_t write = (position + static_cast<uint32_t>(done)) & (kDirectRingSize - 1);
        const int n = static_cast<int>(std::min(static_cast<uint32_t>(count - done), kDirectRingSize - write));
        std::memcpy(ring + write, direct + done, sizeof(float) * static_cast<size_t>(n));
        done += n;
    }
    for (int done = 0; done < count;) {
        const uint32_t read = (position + static_cast<uint32_t>(done) - chainDelay[channel]) & (kDirectRingSize - 1);
        const int n = static_cast<int>(std::min(static_cast<uint32_t>(count - done), kDirectRingSize - read));
        const float* __restrict delayed = ring + read;
        float* __restrict x = samples + done;
        for (int i = 0; i < n; ++i) x[i] = delayed[i] + x[i];
        done += n;
    }
}

// Stage after stage over the whole span: a stage needs only the previous
// stage's output for the same samples. Within a stage each piece is no
// longer than its delay and wraps in neither ring position, so a piece reads
// only what was written before it, apart from what it writes, and the loop
// runs in vector lanes.
void Diffusion::runChain(int channel, int count, float* samples, const float* gains) {
    for (int stage = 0; stage < kStages; ++stage) {
        float* ring = rings[channel][stage];
        const uint32_t delay = delays[channel][stage];
        for (int done = 0; done < count;) {
            const uint32_t t = position + static_cast<uint32_t>(done);
            const uint32_t write = t & (kRingSize - 1);
            const uint32_t read = (t - delay) & (kRingSize - 1);
            const uint32_t room = std::min({static_cast<uint32_t>(count - done), delay, kRingSize - write,
                                            kRingSize - read});
            const int n = static_cast<int>(room);
            const float* __restrict delayed = ring + read;
            float* __restrict stored = ring + write;
            float* __restrict x = samples + done;
            const float* __restrict g = gains + done;
            for (int i = 0; i < n; ++i) {
                const float v = x[i] + g[i] * delayed[i];
                x[i] = delayed[i] - g[i] * v;
                stored[i] = v;
            }
            done += n;
        }
    }
}

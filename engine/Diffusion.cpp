#include "engine/Diffusion.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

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
    shortestDelay = kRingSize;
    std::memset(directRings, 0, sizeof directRings);
    for (int channel = 0; channel < 2; ++channel) {
        for (int stage = 0; stage < kStages; ++stage) {
            const double samples = std::floor(kDelayMs[channel][stage] * rate / 1000.0 + 0.5);
            delays[channel][stage] = static_cast<uint32_t>(std::max(samples, 1.0));
            chainDelay[channel] += delays[channel][stage];
            shortestDelay = std::min(shortestDelay, delays[channel][stage]);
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
    const bool chained = blend.holding(1), plain = blend.holding(0);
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
    runChains(count, left, right, spanGains);
    delayDirect(0, count, directLeft, left);
    delayDirect(1, count, directRight, right);
    position += static_cast<uint32_t>(count);
    if (chained) return;
    if (plain) {
        std::memcpy(left, plainLeft, sizeof(float) * static_cast<size_t>(count));
        std::memcpy(right, plainRight, sizeof(float) * static_cast<size_t>(count));
        return;
    }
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

namespace {

constexpr int kPiece = Diffusion::kPiece;  // no longer than the shortest delay from 44.1 kHz up
constexpr uint32_t kPieceMax = kPiece;

// One stage over a piece that reads only what earlier pieces wrote:
//   v = x + g × delayed;   x = delayed - g × v;   stored = v
void allPass(int count, float* __restrict x, const float* __restrict g, const float* __restrict delayed,
             float* __restrict stored) {
    for (int i = 0; i < count; ++i) {
        const float v = x[i] + g[i] * delayed[i];
        x[i] = delayed[i] - g[i] * v;
        stored[i] = v;
    }
}

// The eight stages over one piece of kPiece samples, each read from
// `delayed[stage]` and written to `stored[stage]`. On x86-64 in four SSE2
// vectors that stay in registers from stage to stage; each lane does the
// operations allPass does, rounded alike.
void allPassChain(float* x, const float* g, const float* const* delayed, float* const* stored) {
#if defined(__x86_64__)
    __m128 xs[4], gs[4];
    for (int k = 0; k < 4; ++k) {
        xs[k] = _mm_loadu_ps(x + 4 * k);
        gs[k] = _mm_loadu_ps(g + 4 * k);
    }
    for (int stage = 0; stage < Diffusion::kStages; ++stage) {
        for (int k = 0; k < 4; ++k) {
            const __m128 d = _mm_loadu_ps(delayed[stage] + 4 * k);
            const __m128 v = _mm_add_ps(xs[k], _mm_mul_ps(gs[k], d));
            xs[k] = _mm_sub_ps(d, _mm_mul_ps(gs[k], v));
            _mm_storeu_ps(stored[stage] + 4 * k, v);
        }
    }
    for (int k = 0; k < 4; ++k) _mm_storeu_ps(x + 4 * k, xs[k]);
#else
    for (int stage = 0; stage < Diffusion::kStages; ++stage) allPass(kPiece, x, g, delayed[stage], stored[stage]);
#endif
}

}  // namespace

// One piece that wraps in no write position and is no longer than any
// delay: the reads run straight on into each ring's repeated start.
void Diffusion::runPiece(int channel, uint32_t t, int count, float* x, const float* g) {
    const uint32_t write = t & (kRingSize - 1);
    const float* delayed[kStages];
    float* stored[kStages];
    for (int stage = 0; stage < kStages; ++stage) {
        delayed[stage] = rings[channel][stage] + ((t - delays[channel][stage]) & (kRingSize - 1));
        stored[stage] = rings[channel][stage] + write;
    }
    if (count == kPiece) {
        allPassChain(x, g, delayed, stored);
    } else {
        for (int stage = 0; stage < kStages; ++stage) allPass(count, x, g, delayed[stage], stored[stage]);
    }
    if (write < static_cast<uint32_t>(kPiece)) {
        const int repeated = std::min(count, kPiece - static_cast<int>(write));
        for (int stage = 0; stage < kStages; ++stage) {
            std::memcpy(stored[stage] + kRingSize, stored[stage], sizeof(float) * static_cast<size_t>(repeated));
        }
    }
}

// In pieces no longer than the shortest delay, each piece through all eight
// stages of one channel and then of the other: a stage needs only the
// previous stage's output for the same samples, and a piece reads from each
// ring only what earlier pieces wrote, so each stage's loop runs in vector
// lanes. What a piece writes, the next piece reads back only after the
// other fifteen stages, when the stores have left the store buffer; stage
// after stage over a longer run would read its own misaligned stores at once
// and stall on them.
void Diffusion::runChains(int count, float* left, float* right, const float* gains) {
    for (int done = 0; done < count;) {
        const uint32_t t = position + static_cast<uint32_t>(done);
        const uint32_t write = t & (kRingSize - 1);
        const int n = static_cast<int>(
            std::min({static_cast<uint32_t>(count - done), shortestDelay, kPieceMax, kRingSize - write}));
        runPiece(0, t, n, left + done, gains + done);
        runPiece(1, t, n, right + done, gains + done);
        done += n;
    }
}

#include "mix/Diffusion.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Clamp.h"
#include "simd/Kernel.h"

namespace {

// Spread from 0.4 to 4.9 ms, no two alike: longer ones would smear the
// echoes of the shortest decays into a longer decay; shorter ones would leave
// gaps between the echoes of the largest rooms.
constexpr double kDelayMs[2][Diffusion::kStages] = {
    {0.37, 0.61, 0.97, 1.43, 1.97, 2.71, 3.53, 4.61},
    {0.43, 0.67, 1.07, 1.51, 2.11, 2.87, 3.79, 4.93},
};
constexpr int kHighestRate = 384000;

uint32_t powerOfTwoFrom(uint32_t n) {
    uint32_t power = 1;
    while (power < n) power *= 2;
    return power;
}

}  // namespace

void Diffusion::reset(int sampleRate, float amount, int frames) {
    std::memset(slots, 0, sizeof slots);
    position = 0;
    quietFrames = 0;
    const int rate = std::clamp(sampleRate, 1, kHighestRate);
    shortestDelay = kMaxRingSize;
    shortestRing = kMaxRingSize;
    longestRing = 0;
    uint32_t start = 0;
    for (int channel = 0; channel < 2; ++channel) {
        for (int stage = 0; stage < kStages; ++stage) {
            const double samples = std::floor(kDelayMs[channel][stage] * rate / 1000.0 + 0.5);
            const uint32_t delay = static_cast<uint32_t>(std::max(samples, 1.0));
            delays[channel][stage] = delay;
            shortestDelay = std::min(shortestDelay, delay);
            // A piece reads its delayed samples while it writes them: each
            // ring is long enough that no write reaches round onto what it
            // still reads.
            const uint32_t size = powerOfTwoFrom(delay + kPiece);
            ringMasks[channel][stage] = size - 1;
            ringStarts[channel][stage] = start;
            start += size + kPiece;  // a whole number of cache lines
            shortestRing = std::min(shortestRing, size);
            longestRing = std::max(longestRing, size);
        }
    }
    glideFrames = frames;
    jumpTo(amount);
}

void Diffusion::jumpTo(float amount) {
    gain.jumpTo(kMaxGain * amount);
    blend.jumpTo(amount > 0 ? 1.0f : 0.0f);
}

bool Diffusion::holdsSilence() const { return quietFrames >= longestRing && !gain.moving() && !blend.moving(); }

void Diffusion::setAmount(float amount) {
    gain.glideTo(kMaxGain * amount, glideFrames);
    blend.glideTo(amount > 0 ? 1.0f : 0.0f, glideFrames);
}

void Diffusion::process(Duskhaven::Kernel kernel, int count, float* left, float* right) {
    processSpans(kernel, count, left, right, Ahead{nullptr, {nullptr, nullptr}, 0, nullptr});
}

void Diffusion::processEchoes(Duskhaven::Kernel kernel, int count, float* left, float* right, DirectResponse& direct,
                              const float* const* inputs, float inputGain, const float* gains) {
    processSpans(kernel, count, left, right, Ahead{&direct, {inputs[0], inputs[1]}, inputGain, gains});
}

Diffusion::Ahead Diffusion::Ahead::from(int offset) const {
    if (!direct) return *this;
    return {direct, {inputs[0] + offset, inputs[1] + offset}, inputGain, gains + offset};
}

void Diffusion::Ahead::removeFrom(int count, float* const* samples) const {
    if (direct) direct->removeFrom(count, samples, inputs, inputGain, gains);
}

// Within the clip times the make-up: an all-pass chain passes power
// unchanged but can raise a peak many times over. The engine's clamp in the
// form that vectorises.
void Diffusion::Ahead::clip(int count, float* const* samples) const {
    if (!direct) return;
    const float* __restrict limits = gains;
    for (int channel = 0; channel < 2; ++channel) {
        float* __restrict x = samples[channel];
        for (int i = 0; i < count; ++i) x[i] = clampInLoop(x[i], -limits[i], limits[i]);
    }
}

void Diffusion::processSpans(Duskhaven::Kernel kernel, int count, float* left, float* right, const Ahead& ahead) {
    for (int done = 0; done < count;) {
        const int n = std::min(kSpan, count - done);
        processSpan(kernel, n, left + done, right + done, ahead.from(done));
        done += n;
    }
}

// During a crossfade the chains' input is kept, in plainLeft and
// plainRight, and the blend of the two is clipped.
void Diffusion::processSpan(Duskhaven::Kernel kernel, int count, float* left, float* right, const Ahead& ahead) {
    gain.fill(spanGains, count);
    const Output output = blend.holding(1) ? Output::kChains : blend.holding(0) ? Output::kInput : Output::kBoth;
    runChains(kernel, count, left, right, ahead, output);
    position += static_cast<uint32_t>(count);
    if (output != Output::kBoth) return;
    blend.fill(spanBlends, count);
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
    float* const samples[2] = {left, right};
    ahead.clip(count, samples);
}

namespace {

// The build of runDiffusion for the kernel the engine runs; the plain one
// where the architecture has none.
bool (*diffusionKernel(Duskhaven::Kernel kernel))(const DiffusionRun&) {
#if defined(__x86_64__)
    return simd::runnableKernel(kernel) == Duskhaven::Kernel::Avx2 ? runDiffusionAvx2 : runDiffusionSse2;
#elif defined(__aarch64__)
    (void)kernel;
    return runDiffusionNeon;
#else
    (void)kernel;
    return runDiffusionPlain;
#endif
}

}  // namespace

// Whole pieces on the grid of kPiece samples from time 0 go to the kernel,
// which never meets a ring's end inside one (each ring's size is a multiple
// of kPiece); what lies before and after them, and everything where the
// shortest delay is below a piece (below 43 kHz), goes piece by piece, each
// no longer than any delay, sample after sample. Every part takes its
// removal ahead of the chains and gives `output`, clipped but for kBoth.
void Diffusion::runChains(Duskhaven::Kernel kernel, int count, float* left, float* right, const Ahead& ahead,
                          Output output) {
    float* const samples[2] = {left, right};
    bool wroteNonZero = false;
    if (shortestDelay < kPiece) {
        for (int done = 0; done < count;) {
            // Every ring's size is a multiple of the shortest's, so no write
            // wraps before the shortest ring's end.
            const uint32_t write = (position + static_cast<uint32_t>(done)) & (shortestRing - 1);
            const int n = static_cast<int>(
                std::min({static_cast<uint32_t>(count - done), shortestDelay, shortestRing - write}));
            wroteNonZero |= runShortPiece(done, n, samples, ahead, output);
            done += n;
        }
        countQuietFrames(count, wroteNonZero);
        return;
    }
    const int piece = static_cast<int>(kPiece);
    const int head = std::min(count, static_cast<int>((kPiece - position % kPiece) % kPiece));
    const int pieces = (count - head) / piece;
    const int tail = count - head - pieces * piece;
    wroteNonZero |= runShortPiece(0, head, samples, ahead, output);
    if (pieces > 0) {
        const Ahead whole = ahead.from(head);
        DiffusionRun run;
        run.pieces = pieces;
        run.start = position + static_cast<uint32_t>(head);
        run.gains = spanGains + head;
        run.direct = whole.direct ? whole.direct->histories() : nullptr;
        run.inputGain = whole.inputGain;
        run.makeUps = whole.gains;
        run.output = output;
        run.limits = whole.direct && output != Output::kBoth ? whole.gains : nullptr;
        float* const plain[2] = {plainLeft, plainRight};
        for (int channel = 0; channel < 2; ++channel) {
            run.samples[channel] = samples[channel] + head;
            run.plain[channel] = plain[channel] + head;
            run.inputs[channel] = whole.inputs[channel];
            for (int stage = 0; stage < kStages; ++stage) {
                run.rings[channel][stage] = ring(channel, stage);
                run.ringMasks[channel][stage] = ringMasks[channel][stage];
                run.delays[channel][stage] = delays[channel][stage];
            }
        }
        wroteNonZero |= diffusionKernel(kernel)(run);
    }
    wroteNonZero |= runShortPiece(count - tail, tail, samples, ahead, output);
    countQuietFrames(count, wroteNonZero);
}

void Diffusion::countQuietFrames(int count, bool wroteNonZero) {
    quietFrames = wroteNonZero ? 0 : std::min(longestRing, quietFrames + static_cast<uint32_t>(count));
}

// Samples `offset` to `offset + count` of the span through both chains as
// the kernel takes a piece, stage after stage, where no delay reaches into
// them and no write wraps. Tells whether any value stored had a bit set.
bool Diffusion::runShortPiece(int offset, int count, float* const* samples, const Ahead& ahead, Output output) {
    if (count == 0) return false;
    float* const piece[2] = {samples[0] + offset, samples[1] + offset};
    float* const kept[2] = {plainLeft + offset, plainRight + offset};
    const Ahead here = ahead.from(offset);
    here.removeFrom(count, piece);
    const size_t bytes = sizeof(float) * static_cast<size_t>(count);
    if (output != Output::kChains) {
        for (int channel = 0; channel < 2; ++channel) std::memcpy(kept[channel], piece[channel], bytes);
    }
    uint32_t written = 0;
    const uint32_t t = position + static_cast<uint32_t>(offset);
    const float* __restrict g = spanGains + offset;
    for (int channel = 0; channel < 2; ++channel) {
        float* __restrict x = piece[channel];
        for (int stage = 0; stage < kStages; ++stage) {
            float* const slotsOfRing = ring(channel, stage);
            const uint32_t mask = ringMasks[channel][stage], write = t & mask;
            const float* __restrict d = slotsOfRing + ((t - delays[channel][stage]) & mask);
            float* __restrict stored = slotsOfRing + write;
            for (int i = 0; i < count; ++i) {
                const float v = x[i] + g[i] * d[i];
                x[i] = d[i] - g[i] * v;
                stored[i] = v;
                written |= __builtin_bit_cast(uint32_t, v);
            }
            if (write < kPiece) {
                const uint32_t repeated = std::min<uint32_t>(static_cast<uint32_t>(count), kPiece - write);
                std::memcpy(stored + mask + 1, stored, sizeof(float) * repeated);
            }
        }
    }
    if (output == Output::kInput) {
        for (int channel = 0; channel < 2; ++channel) std::memcpy(piece[channel], kept[channel], bytes);
    }
    if (output != Output::kBoth) here.clip(count, piece);
    return written != 0;
}

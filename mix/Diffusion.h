#pragma once

#include <cstdint>

#include "engine/Duskhaven.h"
#include "mix/CacheLine.h"
#include "mix/DirectResponse.h"
#include "mix/DiffusionKernels.h"
#include "mix/LinearGlide.h"

// Smears the comb bank's discrete echoes into a dense tail: per channel, a
// chain of eight all-pass filters (0.4 to 4.9 ms, so the same at every rate;
// the two channels use different ones):
//
//   v = x + g × ring[t - D];   y = ring[t - D] - g × v;   ring[t] = v
//
// Each stage passes every frequency at unit gain, for any g below 1 and also
// while g moves, so diffusion colours nothing. The amount sets
// g = 0.7 × amount.
//
// What the chain smears is the echoes alone: the comb bank's output less
// its response to the direct term (mix/DirectResponse.h), so the wet
// carries no copy of the dry sound for the chain to spread.
//
// At 0 the chain is left out and the signal passes as it is, bit for bit: a
// chain at g = 0 would still delay the echoes. Moving into or out of 0
// crossfades between the two, and the chain keeps running meanwhile so that
// it is ready when faded in.
class Diffusion {
public:
    static constexpr int kStages = DiffusionRun::kStages;
    static constexpr float kMaxGain = 0.7f;

    // Silent chains with delays for `sampleRate` and `amount` (0 to 1) set at
    // once; later changes glide over `glideFrames`.
    void reset(int sampleRate, float amount, int glideFrames);
    void setAmount(float amount);
    void jumpTo(float amount);  // without a glide

    // In place, any count. The chains run in `kernel`'s instruction set where
    // the processor has it, as Duskhaven::processWith does; every kernel
    // gives the same bits.
    void process(Duskhaven::Kernel kernel, int count, float* left, float* right);
    // process on the echoes of the comb bank's output in `left` and
    // `right`, the result within ±gains[i]: `direct` removes the bank's
    // response to `inputs` ahead of the chains, with the make-up `gains`
    // (DirectResponse::removeFrom). The same bits as the removal, process and
    // the clip one after the other; the kernel runs the removal a piece ahead
    // of the chains, so that its serial DC chain overlaps theirs, and clips
    // as it stores.
    void processEchoes(Duskhaven::Kernel kernel, int count, float* left, float* right, DirectResponse& direct,
                       const float* const* inputs, float inputGain, const float* gains);

    // Every ring has held +0 for its whole length and nothing glides: on
    // input of +0 the chains give +0 and store +0 again. skip then stands
    // for process on such input, which would leave +0 where it is.
    bool holdsSilence() const;
    void skip(int count) { position += static_cast<uint32_t>(count); }

private:
    // The removal ahead of the chains and the clip after them, from the
    // span's start; neither where `direct` is nullptr.
    struct Ahead {
        DirectResponse* direct;
        const float* inputs[2];
        float inputGain;
        const float* gains;
        Ahead from(int offset) const;
        void removeFrom(int count, float* const* samples) const;
        void clip(int count, float* const* samples) const;
    };
    using Output = DiffusionRun::Output;
    static constexpr int kSpan = 256;
    static constexpr uint32_t kPiece = DiffusionRun::kPiece;
    static constexpr uint32_t kMaxRingSize = DiffusionRun::kMaxRingSize;
    static constexpr uint32_t kRingSlots = DiffusionRun::kRingSlots;
    void processSpans(Duskhaven::Kernel kernel, int count, float* left, float* right, const Ahead& ahead);
    void processSpan(Duskhaven::Kernel kernel, int count, float* left, float* right, const Ahead& ahead);
    void runChains(Duskhaven::Kernel kernel, int count, float* left, float* right, const Ahead& ahead,
                   Output output);
    bool runShortPiece(int offset, int count, float* const* samples, const Ahead& ahead, Output output);
    void countQuietFrames(int count, bool wroteNonZero);

    // The stage rings one after another from a cache line, each the power
    // of two its delay needs at the rate with its start repeated after its
    // end: together they take as few lines as they can, spread over the
    // cache's sets, where rings of the largest size apart would crowd a few.
    alignas(kCacheLine) float slots[2 * kStages * kRingSlots] = {};
    float* ring(int channel, int stage) { return slots + ringStarts[channel][stage]; }
    uint32_t ringStarts[2][kStages] = {};
    uint32_t ringMasks[2][kStages] = {};  // each ring's size in use, less one
    uint32_t shortestRing = 1, longestRing = 1;
    uint32_t delays[2][kStages] = {};
    uint32_t shortestDelay = 1;
    uint32_t position = 0;
    // Samples since a value with any bit set was stored, up to the longest
    // ring's length in use: -0 stays in a ring as long as any value.
    uint32_t quietFrames = 0;
    int glideFrames = 1;
    LinearGlide gain;
    LinearGlide blend;  // 0: the plain signal, 1: the chain's output

    // One span's gains and blends, and the chains' input while a crossfade
    // or the plain signal needs it.
    float spanGains[kSpan] = {}, spanBlends[kSpan] = {};
    float plainLeft[kSpan] = {}, plainRight[kSpan] = {};
};

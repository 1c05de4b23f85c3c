#pragma once

#include <cstdint>

#include "engine/LinearGlide.h"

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
// What the chain smears is the echoes only: the comb bank's output less its
// direct term, the input that every comb passes on in the same sample. That
// term carries most of the energy of a short response; smeared over the
// chain it would read as a fast early decay and cut the measured
// reverberation time by up to a quarter. It takes instead a plain delay, the
// sum of the stage delays: the echoes' energy comes out of an all-pass that
// much later on average, so the direct term keeps its place ahead of them
// and the decay time is the same at every amount.
//
// At 0 the chain is left out and the signal passes as it is, bit for bit: a
// chain at g = 0 would still delay the echoes. Moving into or out of 0
// crossfades between the two, and the chain keeps running meanwhile so that
// it is ready when faded in.
class Diffusion {
public:
    static constexpr int kStages = 8;
    static constexpr uint32_t kRingSize = 2048;  // above 5 ms at 384 kHz
    static constexpr float kMaxGain = 0.7f;
    // The chains run in pieces of at most this many samples.
    static constexpr int kPiece = 16;

    // Silent chains with delays for `sampleRate` and `amount` (0 to 1) set at
    // once; later changes glide over `glideFrames`.
    void reset(int sampleRate, float amount, int glideFrames);
    void setAmount(float amount);
    void jumpTo(float amount);  // without a glide

    // In place, any count: `left` and `right` are the comb bank's output,
    // `direct` its direct term in them, which is delayed rather than smeared.
    void process(int count, float* left, float* right, const float* directLeft, const float* directRight);

private:
    static constexpr int kSpan = 256;
    // Each ring repeats its first kPiece slots after its end, so that a
    // piece's delayed samples read as one straight run across the wrap.
    static constexpr uint32_t kRingSlots = kRingSize + kPiece;
    void processSpan(int count, float* left, float* right, const float* directLeft, const float* directRight);
    void runChains(int count, float* left, float* right, const float* gains);
    void runPiece(int channel, uint32_t t, int count, float* samples, const float* gains);
    void delayDirect(int channel, int count, const float* direct, float* samples);

    float rings[2][kStages][kRingSlots] = {};
    uint32_t delays[2][kStages] = {};
    uint32_t shortestDelay = 1;
    static constexpr uint32_t kDirectRingSize = 8192;  // above the 17 ms chain at 384 kHz
    float directRings[2][kDirectRingSize] = {};
    uint32_t chainDelay[2] = {};
    uint32_t position = 0;
    int glideFrames = 1;
    LinearGlide gain;
    LinearGlide blend;  // 0: the plain signal, 1: the chain's output

    // One span's gains and blends, and its input while a crossfade needs it.
    float spanGains[kSpan] = {}, spanBlends[kSpan] = {};
    float plainLeft[kSpan] = {}, plainRight[kSpan] = {};
};

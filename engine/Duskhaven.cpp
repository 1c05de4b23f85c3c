/*
 * Computes the reverb one sample at a time and holds its setup, reset and control descriptions.
 * processSamples smooths the controls, then takes each channel through its combs, DC blocker and
 * clip, keeping the state between samples in the rings, the two-element histories and writeIndex.
 * processPlain wraps it and passes its result to countQuietFrames, which maintains the count that
 * idleOnSilence relies on. process also uses both, for samples its chunk kernels leave over, so a
 * change in the arithmetic here must be matched there.
 */
#include "engine/Duskhaven.h"

#include <cstring>
#include <functional>
#include <initializer_list>

#include "engine/Clamp.h"
#include "engine/DuskhavenControlLabels.h"
#include "engine/IdlePath.h"
#include "registry/UI.h"

namespace {

// One comb for one sample: y = ring[t - d] × feedback + x, then ring[t] = y.
inline float comb(Duskhaven& e, Comb c, float delayScale, float feedbackGain, float x, uint32_t t) {
    float* ring = e.ring(c);
    const uint32_t mask = kCombTable[c].ringSize - 1;
    const uint32_t delay = combDelay(kCombTable[c].baseLength, delayScale);
    // The subtraction may wrap below zero, and the mask still lands on the right slot because the
    // ring size is a power of two: in a ring of 4096 slots, t = 10 and delay = 31 give slot 4075.
    const float y = ring[(t - delay) & mask] * feedbackGain + x;
    ring[t & mask] = y;
    return y;
}

// A channel's five combs for one sample, added up in their one grouping.
inline float channelSum(Duskhaven& e, const Comb (&combs)[kCombsPerChannel], float delayScale, float feedbackGain,
                        float x, uint32_t t) {
    float y[kCombsPerChannel];
    for (int j = 0; j < kCombsPerChannel; ++j) y[j] = comb(e, combs[j], delayScale, feedbackGain, x, t);
    // Float addition is not associative, so another grouping of the five outputs could change the
    // last bits.
    return combSum(y, std::plus<float>());
}

// The bits of every slot of `ring` from `first` on, `slots` of them at most
// its size, wrapping at its end.
uint32_t bitsOfSlots(const float* ring, uint32_t size, uint32_t first, uint32_t slots) {
    const uint32_t start = first & (size - 1);
    // Slots up to the ring's end come first, the remainder from slot 0: size 4096, start 4090 and
    // 10 slots give 6, then 4.
    const uint32_t straight = slots < size - start ? slots : size - start;
    uint32_t bits = 0;
    for (uint32_t k = 0; k < straight; ++k) bits |= __builtin_bit_cast(uint32_t, ring[start + k]);
    for (uint32_t k = 0; k < slots - straight; ++k) bits |= __builtin_bit_cast(uint32_t, ring[k]);
    return bits;
}

}  // namespace

int Duskhaven::inputChannels() { return 2; }
int Duskhaven::outputChannels() { return 2; }

// The cast turns a negative channel into a large number, so one comparison rejects both ends.
int Duskhaven::inputChannelRate(int channel) { return static_cast<unsigned>(channel) < 2 ? 1 : -1; }
int Duskhaven::outputChannelRate(int channel) { return static_cast<unsigned>(channel) < 2 ? 1 : -1; }

void Duskhaven::describeControls(UI* builder) {
    builder->openGroupA("0x00");
    builder->addRangeB(kDecayLabel, &decay, kDecayDefault, 0.1f, 1.0f, 0.01f);
    builder->addRangeB(kRoomsizeLabel, &roomSize, kRoomSizeDefault, 0.01f, 5.0f, 0.01f);
    builder->addRangeB(kTailLevelLabel, &tailLevel, kTailLevelDefault, 0.1f, 1.0f, 0.01f);
    builder->closeGroup();
}

void Duskhaven::prepare(int rate) { resetState(rate); }

void Duskhaven::resetState(int rate) {
    sampleRate = rate;
    // The controls return to their defaults too, so values set before a reset are lost and must be
    // written again after it.
    decay = kDecayDefault;
    roomSize = kRoomSizeDefault;
    tailLevel = kTailLevelDefault;
    for (float* history : {smoothDecay, smoothRoom, clampedRoom, sumLeft, dcLeft, sumRight, dcRight}) {
        history[0] = history[1] = 0;
    }
    writeIndex = 0;
    for (int comb = 0; comb < kCombs; ++comb) {
        std::memset(ring(static_cast<Comb>(comb)), 0, sizeof(float) * kCombTable[comb].ringSize);
    }
    quietFrames = kLongestRing;  // every slot +0
}

void Duskhaven::processPlain(int count, const float* const* inputs, float* const* outputs) {
    if (count <= 0) return;
    // Taken before the call, since processSamples moves writeIndex past the block.
    const uint32_t from = writeIndex;
    countQuietFrames(from, count, processSamples(count, inputs, outputs));
}

// A sum with a bit set has a comb output with one. Where every sum of the
// block is +0, as in silence and rarely otherwise, the slots it wrote tell.
void Duskhaven::countQuietFrames(uint32_t from, int frames, bool summedNonZero) {
    if constexpr (!kIdlePath) return;
    const uint32_t count = static_cast<uint32_t>(frames);
    bool quiet = !summedNonZero;
    for (int comb = 0; comb < kCombs && quiet; ++comb) {
        const uint32_t size = kCombTable[comb].ringSize;
        const uint32_t slots = count < size ? count : size;
        // A block longer than the ring has overwritten its own earlier slots, so only the last
        // `slots` written are checked.
        quiet = bitsOfSlots(ring(static_cast<Comb>(comb)), size, from + count - slots, slots) == 0;
    }
    const uint32_t room = kLongestRing - quietFrames;
    // Comparing with the remaining room makes the count stop at kLongestRing and never overflow;
    // one nonzero bit anywhere restarts it from 0 for the whole block.
    quietFrames = !quiet ? 0 : count >= room ? kLongestRing : quietFrames + count;
}

bool Duskhaven::processSamples(int count, const float* const* inputs, float* const* outputs) {
    const float decayInput = decay * kSmoothingInput;
    const float roomInput = roomSize * kSmoothingInput;
    // Unlike the other two controls, Tail level is not smoothed: a new value acts in full from the
    // block's first sample.
    const float inputGain = clampTo(tailLevel, kGainClampLow, kGainClampHigh);
    const float* inLeft = inputs[0];
    const float* inRight = inputs[1];
    float* outLeft = outputs[0];
    float* outRight = outputs[1];
    uint32_t summed = 0;

    for (int i = 0; i < count; ++i) {
        const uint32_t t = writeIndex + static_cast<uint32_t>(i);
        smoothDecay[0] = smoothDecay[1] * kSmoothingPole + decayInput;
        smoothRoom[0] = smoothRoom[1] * kSmoothingPole + roomInput;
        const float feedbackGain = clampTo(smoothDecay[0], kGainClampLow, kGainClampHigh);
        clampedRoom[0] = clampTo(smoothRoom[0], kRoomClampLow, kRoomClampHigh);
        // On the first sample after a reset the previous value is 0 and the current one clamps to
        // 0.1, so the scale is 0.1 and the 301 comb's delay is trunc(30.1) + 1 = 31, the shortest
        // there is.
        const float delayScale = clampedRoom[0] + clampedRoom[1];

        // Left is read and written before right is read: in-place buffers work.
        const float xL = admittedInput(inLeft[i]) * inputGain;
        sumLeft[0] = channelSum(*this, kLeftCombs, delayScale, feedbackGain, xL, t);
        // The history keeps the unclipped value, so clipping the output never disturbs the filter.
        dcLeft[0] = (dcLeft[1] * kDcPole - sumLeft[1]) + sumLeft[0];
        outLeft[i] = clampTo(dcLeft[0], kOutputClampLow, kOutputClampHigh);

        const float xR = admittedInput(inRight[i]) * inputGain;
        sumRight[0] = channelSum(*this, kRightCombs, delayScale, feedbackGain, xR, t);
        dcRight[0] = (dcRight[1] * kDcPole - sumRight[1]) + sumRight[0];
        outRight[i] = clampTo(dcRight[0], kOutputClampLow, kOutputClampHigh);
        if constexpr (kIdlePath) {
            summed |= __builtin_bit_cast(uint32_t, sumLeft[0]) | __builtin_bit_cast(uint32_t, sumRight[0]);
        }

        // Shifted only after both channels are done, as the lines above still need the previous
        // values in [1].
        for (float* history : {smoothDecay, smoothRoom, clampedRoom, sumLeft, dcLeft, sumRight, dcRight}) {
            history[1] = history[0];
        }
    }
    writeIndex += static_cast<uint32_t>(count);
    return summed != 0;
}

#include "engine/Duskhaven.h"

#include <cstring>
#include <functional>
#include <initializer_list>

#include "engine/Clamp.h"
#include "engine/IdlePath.h"
#include "registry/UI.h"

namespace {

// One comb for one sample: y = ring[t - d] × feedback + x, then ring[t] = y.
// `written` gathers the bits of every value written.
inline float comb(Duskhaven& e, Comb c, float delayScale, float feedbackGain, float x, uint32_t t,
                  uint32_t& written) {
    float* ring = e.ring(c);
    const uint32_t mask = kCombTable[c].ringSize - 1;
    const uint32_t delay = combDelay(kCombTable[c].baseLength, delayScale);
    const float y = ring[(t - delay) & mask] * feedbackGain + x;
    ring[t & mask] = y;
    if constexpr (kIdlePath) written |= __builtin_bit_cast(uint32_t, y);
    return y;
}

// A channel's five combs for one sample, added up in their one grouping.
inline float channelSum(Duskhaven& e, const Comb (&combs)[kCombsPerChannel], float delayScale, float feedbackGain,
                        float x, uint32_t t, uint32_t& written) {
    float y[kCombsPerChannel];
    for (int j = 0; j < kCombsPerChannel; ++j) y[j] = comb(e, combs[j], delayScale, feedbackGain, x, t, written);
    return combSum(y, std::plus<float>());
}

}  // namespace

int Duskhaven::inputChannels() { return 2; }
int Duskhaven::outputChannels() { return 2; }

int Duskhaven::inputChannelRate(int channel) { return static_cast<unsigned>(channel) < 2 ? 1 : -1; }
int Duskhaven::outputChannelRate(int channel) { return static_cast<unsigned>(channel) < 2 ? 1 : -1; }

void Duskhaven::describeControls(UI* builder) {
    builder->openGroupA("0x00");
    builder->addRangeB("Decay", &decay, kDecayDefault, 0.1f, 1.0f, 0.01f);
    builder->addRangeB("Roomsize", &roomSize, kRoomSizeDefault, 0.01f, 5.0f, 0.01f);
    builder->addRangeB("Tail level", &tailLevel, kTailLevelDefault, 0.1f, 1.0f, 0.01f);
    builder->closeGroup();
}

void Duskhaven::prepare(int rate) { resetState(rate); }

void Duskhaven::resetState(int rate) {
    sampleRate = rate;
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
    countQuietFrames(count, processSamples(count, inputs, outputs));
}

bool Duskhaven::processSamples(int count, const float* const* inputs, float* const* outputs) {
    const float decayInput = decay * kSmoothingInput;
    const float roomInput = roomSize * kSmoothingInput;
    const float inputGain = clampTo(tailLevel, kGainClampLow, kGainClampHigh);
    const float* inLeft = inputs[0];
    const float* inRight = inputs[1];
    float* outLeft = outputs[0];
    float* outRight = outputs[1];
    uint32_t written = 0;

    for (int i = 0; i < count; ++i) {
        const uint32_t t = writeIndex + static_cast<uint32_t>(i);
        smoothDecay[0] = smoothDecay[1] * kSmoothingPole + decayInput;
        smoothRoom[0] = smoothRoom[1] * kSmoothingPole + roomInput;
        const float feedbackGain = clampTo(smoothDecay[0], kGainClampLow, kGainClampHigh);
        clampedRoom[0] = clampTo(smoothRoom[0], kRoomClampLow, kRoomClampHigh);
        const float delayScale = clampedRoom[0] + clampedRoom[1];

        // Left is read and written before right is read: in-place buffers work.
        const float xL = admittedInput(inLeft[i]) * inputGain;
        sumLeft[0] = channelSum(*this, kLeftCombs, delayScale, feedbackGain, xL, t, written);
        dcLeft[0] = (dcLeft[1] * kDcPole - sumLeft[1]) + sumLeft[0];
        outLeft[i] = clampTo(dcLeft[0], kOutputClampLow, kOutputClampHigh);

        const float xR = admittedInput(inRight[i]) * inputGain;
        sumRight[0] = channelSum(*this, kRightCombs, delayScale, feedbackGain, xR, t, written);
        dcRight[0] = (dcRight[1] * kDcPole - sumRight[1]) + sumRight[0];
        outRight[i] = clampTo(dcRight[0], kOutputClampLow, kOutputClampHigh);

        for (float* history : {smoothDecay, smoothRoom, clampedRoom, sumLeft, dcLeft, sumRight, dcRight}) {
            history[1] = history[0];
        }
    }
    writeIndex += static_cast<uint32_t>(count);
    return written != 0;
}

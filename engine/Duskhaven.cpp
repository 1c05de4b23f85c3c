#include "engine/Duskhaven.h"

#include <cstring>
#include <initializer_list>

#include "engine/Clamp.h"
#include "registry/UI.h"

namespace {

template <uint32_t Size>
inline float comb(float (&ring)[Size], float baseLength, float delayScale, float feedbackGain, float x, uint32_t t) {
    static_assert((Size & (Size - 1)) == 0, "rings are indexed with a mask");
    const uint32_t delay = static_cast<uint32_t>(static_cast<int32_t>(baseLength * delayScale) + 1);
    const float y = ring[(t - delay) & (Size - 1)] * feedbackGain + x;
    ring[t & (Size - 1)] = y;
    return y;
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
    std::memset(ringL1723, 0, sizeof ringL1723);
    std::memset(ringL2913, 0, sizeof ringL2913);
    std::memset(ringL2600, 0, sizeof ringL2600);
    std::memset(ringR2317, 0, sizeof ringR2317);
    std::memset(ringR3137, 0, sizeof ringR3137);
    std::memset(ringL1025, 0, sizeof ringL1025);
    std::memset(ringR1317, 0, sizeof ringR1317);
    std::memset(ringR461, 0, sizeof ringR461);
    std::memset(ringR506, 0, sizeof ringR506);
    std::memset(ringL301, 0, sizeof ringL301);
}

void Duskhaven::processPlain(int count, const float* const* inputs, float* const* outputs) {
    if (count <= 0) return;
    const float decayInput = decay * 0.001f;
    const float roomInput = roomSize * 0.001f;
    const float inputGain = clampTo(tailLevel, 0.0f, 1.0f);
    const float* inLeft = inputs[0];
    const float* inRight = inputs[1];
    float* outLeft = outputs[0];
    float* outRight = outputs[1];

    for (int i = 0; i < count; ++i) {
        const uint32_t t = writeIndex + static_cast<uint32_t>(i);
        smoothDecay[0] = smoothDecay[1] * 0.999f + decayInput;
        smoothRoom[0] = smoothRoom[1] * 0.999f + roomInput;
        const float feedbackGain = clampTo(smoothDecay[0], 0.0f, 1.0f);
        clampedRoom[0] = clampTo(smoothRoom[0], kRoomClampLow, kRoomClampHigh);
        const float delayScale = clampedRoom[0] + clampedRoom[1];

        // Left is read and written before right is read: in-place buffers work.
        const float xL = admittedInput(inLeft[i]) * inputGain;
        const float y301 = comb(ringL301, 301.0f, delayScale, feedbackGain, xL, t);
        const float y1025 = comb(ringL1025, 1025.0f, delayScale, feedbackGain, xL, t);
        const float y1723 = comb(ringL1723, 1723.0f, delayScale, feedbackGain, xL, t);
        const float y2913 = comb(ringL2913, 2913.0f, delayScale, feedbackGain, xL, t);
        const float y2600 = comb(ringL2600, 2600.0f, delayScale, feedbackGain, xL, t);
        sumLeft[0] = ((y2913 + y1723) + (y1025 + y301)) + y2600;
        dcLeft[0] = (dcLeft[1] * 0.995f - sumLeft[1]) + sumLeft[0];
        outLeft[i] = clampTo(dcLeft[0], -1.0f, 1.0f);

        const float xR = admittedInput(inRight[i]) * inputGain;
        const float y461 = comb(ringR461, 461.0f, delayScale, feedbackGain, xR, t);
        const float y1317 = comb(ringR1317, 1317.0f, delayScale, feedbackGain, xR, t);
        const float y2317 = comb(ringR2317, 2317.0f, delayScale, feedbackGain, xR, t);
        const float y506 = comb(ringR506, 506.0f, delayScale, feedbackGain, xR, t);
        const float y3137 = comb(ringR3137, kLongestCombBase, delayScale, feedbackGain, xR, t);
        sumRight[0] = ((y2317 + y506) + (y461 + y1317)) + y3137;
        dcRight[0] = (dcRight[1] * 0.995f - sumRight[1]) + sumRight[0];
        outRight[i] = clampTo(dcRight[0], -1.0f, 1.0f);

        for (float* history : {smoothDecay, smoothRoom, clampedRoom, sumLeft, dcLeft, sumRight, dcRight}) {
            history[1] = history[0];
        }
    }
    writeIndex += static_cast<uint32_t>(count);
}

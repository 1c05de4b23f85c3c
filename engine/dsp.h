#pragma once

class UI;

// The engine interface that the plug-in layer and the self-description know.
// The order of the virtual operations is fixed.
class dsp {
public:
    virtual ~dsp() = default;
    virtual int inputChannels() = 0;
    virtual int outputChannels() = 0;
    virtual void describeControls(UI* builder) = 0;
    virtual void prepare(int sampleRate) = 0;
    // inputs and outputs hold one buffer of at least `count` samples per
    // channel; an output may be the input buffer of its own channel.
    virtual void process(int count, const float* const* inputs, float* const* outputs) = 0;
    virtual int inputChannelRate(int channel) = 0;
    virtual int outputChannelRate(int channel) = 0;
    virtual void resetState(int sampleRate) = 0;
};

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/Disjoint.h"
#include "engine/dsp.h"
#include "plugin/Callbacks.h"
#include "plugin/FlushToZero.h"
#include "plugin/MidiControl.h"
#include "plugin/PluginInstance.h"
#include "registry/LV2UI.h"

namespace {

// A forward copy, frame by frame, every channel of a frame read before any is
// written: outputs on inputs give each output its own input, in place,
// crossed or on one buffer, and the forward copy where an output overlaps
// its input shifted. Differing layouts give silence.
void passThrough(const PluginInstance& instance, int inputs, int outputs, uint32_t length) {
    if (inputs == outputs) {
        float* const frame = instance.passFrame;
        for (uint32_t j = 0; j < length; ++j) {
            for (int channel = 0; channel < inputs; ++channel) frame[channel] = instance.audioInputs[channel][j];
            for (int channel = 0; channel < inputs; ++channel) instance.audioOutputs[channel][j] = frame[channel];
        }
    } else if (length > 0) {
        for (int channel = 0; channel < outputs; ++channel) {
            std::memset(instance.audioOutputs[channel], 0, sizeof(float) * length);
        }
    }
}

// Takes every input port whose value changed since it was last applied. A value
// that is not finite is never taken: a NaN compares unordered, and an infinity
// would stay in the engine's smoothing until the next activate. So the cache
// only ever holds finite values, and the engine keeps the last one it took.
void syncControlPorts(PluginInstance& instance) {
    const ControlElement* elements = instance.registry->elements;
    for (int32_t k = 0; k < instance.inputControlCount; ++k) {
        const ControlElement& element = elements[instance.inputControls[k]];
        const float value = *instance.portBuffers[element.port];
        float& cached = instance.portValues[element.port];
        if (std::isfinite(value) && value != cached) {
            cached = value;
            *element.zone = value;
        }
    }
}

// process takes a signed 32-bit count, so a longer block goes in pieces,
// which give the samples of one call: no engine's output depends on where
// its blocks are split.
constexpr uint32_t kLongestPiece = INT32_MAX;

// An engine may write an output before it has read every input of the same
// frames; only an output on its own channel's input, in the same place, is
// left to it. Any other output on input `channel` over the `count` frames
// from `done` would overwrite samples still to be read.
bool overwrittenBeforeRead(const PluginInstance& instance, int channel, int outputs, uint32_t done, int count) {
    const float* in = instance.audioInputs[channel] + done;
    for (int k = 0; k < outputs; ++k) {
        const float* out = instance.audioOutputs[k] + done;
        if (!(k == channel && out == in) && !disjoint(out, in, count)) return true;
    }
    return false;
}

// A piece whose outputs would overwrite an input is at most kCopyFrames
// long, and the engine reads that input from a copy. A block of 0 frames
// still reaches the engine, once.
void processInPieces(PluginInstance& instance, int inputs, int outputs, uint32_t length) {
    uint32_t done = 0;
    do {
        int count = static_cast<int>(std::min(length - done, kLongestPiece));
        bool copying = false;
        for (int c = 0; c < inputs && !copying; ++c) copying = overwrittenBeforeRead(instance, c, outputs, done, count);
        if (copying) count = std::min(count, PluginInstance::kCopyFrames);
        for (int c = 0; c < inputs; ++c) {
            const float* in = instance.audioInputs[c] + done;
            if (copying && overwrittenBeforeRead(instance, c, outputs, done, count)) {
                float* copy = instance.inputCopies + static_cast<size_t>(c) * PluginInstance::kCopyFrames;
                std::copy(in, in + count, copy);
                in = copy;
            }
            instance.pieceInputs[c] = in;
        }
        for (int k = 0; k < outputs; ++k) instance.pieceOutputs[k] = instance.audioOutputs[k] + done;
        instance.engine->process(count, instance.pieceInputs, instance.pieceOutputs);
        done += static_cast<uint32_t>(count);
    } while (done < length);
}

void copyOutputControls(const PluginInstance& instance) {
    const ControlElement* elements = instance.registry->elements;
    for (int32_t k = 0; k < instance.outputControlCount; ++k) {
        const ControlElement& element = elements[instance.outputControls[k]];
        *instance.portBuffers[element.port] = *element.zone;
    }
}

}  // namespace

namespace duskhaven {

// Audio class: allocates nothing, locks nothing, calls nothing but the engine.
void run(LV2_Handle handle, uint32_t sample_count) {
    PluginInstance& instance = *static_cast<PluginInstance*>(handle);
    const int inputs = instance.engine->inputChannels();
    const int outputs = instance.engine->outputChannels();
    // Decaying feedback reaches subnormals; flushing them keeps the cost per
    // sample flat. The mode stays set for the host's thread, as intended.
    enableFlushToZero();
    if (!instance.active) {
        passThrough(instance, inputs, outputs, sample_count);
        return;
    }
    if (!instance.ccMap.empty() && instance.eventPort != nullptr) applyMidiControl(instance);
    syncControlPorts(instance);
    processInPieces(instance, inputs, outputs, sample_count);
    copyOutputControls(instance);
}

}  // namespace duskhaven

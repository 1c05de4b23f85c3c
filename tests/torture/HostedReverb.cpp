/*
 * Drives one instance of the built module through its LV2 descriptor. The constructor
 * instantiates, connects the control ports and activates; those ports stay bound to ports_, so a
 * new value needs no reconnecting, while each run connects fresh audio buffers and copies the
 * results out. The zone and engine accessors instead cast the handle to the plug-in's own instance
 * type.
 */
#include "tests/torture/HostedReverb.h"

#include <algorithm>
#include <stdexcept>

#include "plugin/PluginInstance.h"
#include "registry/LV2UI.h"

namespace {
constexpr uint32_t kFirstInput = 3, kFirstOutput = 5;
}

HostedReverb::HostedReverb(bool inPlace) : descriptor_(module_.descriptor()), inPlace_(inPlace) {
    instance_ = descriptor_->instantiate(descriptor_, 48000, "", map_.features());
    // A throw here skips the destructor, so deactivate and cleanup never see a null handle.
    if (instance_ == nullptr) throw std::runtime_error("instantiate failed");
    for (uint32_t p = 0; p < 3; ++p) descriptor_->connect_port(instance_, p, &ports_[p]);
    descriptor_->activate(instance_);
}

HostedReverb::~HostedReverb() {
    descriptor_->deactivate(instance_);
    descriptor_->cleanup(instance_);
}

void HostedReverb::activate() { descriptor_->activate(instance_); }

void HostedReverb::run(const float* left, const float* right, uint32_t length, float* outLeft, float* outRight) {
    // The host's buffers are exactly one block long, so the sanitizer build
    // reports any sample read or written beyond the block.
    const float* inputs[2] = {left, right};
    float* results[2] = {outLeft, outRight};
    for (uint32_t k = 0; k < 2; ++k) {
        // The assignment replaces the storage, so both audio ports must be reconnected before each
        // run.
        buffers_[k] = std::vector<float>(inputs[k], inputs[k] + length);
        buffers_[2 + k] = std::vector<float>(length, 0.0f);
        float* output = inPlace_ ? buffers_[k].data() : buffers_[2 + k].data();
        descriptor_->connect_port(instance_, kFirstInput + k, buffers_[k].data());
        descriptor_->connect_port(instance_, kFirstOutput + k, output);
    }
    descriptor_->run(instance_, length);
    for (uint32_t k = 0; k < 2; ++k) {
        // In place, the output has overwritten the input copy.
        const std::vector<float>& output = buffers_[inPlace_ ? k : 2 + k];
        std::copy(output.begin(), output.end(), results[k]);
    }
}

float& HostedReverb::zone(int p) {
    const PluginInstance& instance = *static_cast<const PluginInstance*>(instance_);
    return *instance.registry->elements[instance.portElements[p]].zone;
}

// The shipped module's engine is the reverb.
Duskhaven& HostedReverb::engine() {
    return *static_cast<Duskhaven*>(static_cast<const PluginInstance*>(instance_)->engine);
}

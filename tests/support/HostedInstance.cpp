#include "tests/support/HostedInstance.h"

#include <stdexcept>

#include "engine/dsp.h"
#include "registry/LV2UI.h"

HostedInstance::HostedInstance(const LV2_Descriptor* descriptor, double sampleRate, uint32_t capacity)
    : descriptor_(descriptor), handle_(descriptor->instantiate(descriptor, sampleRate, "", map_.features())) {
    if (handle_ == nullptr) throw std::runtime_error("instantiate failed");
    const PluginInstance& instance = state();
    const LV2UI& registry = *instance.registry;
    controls_.resize(static_cast<size_t>(registry.portCount));
    inputs_.assign(static_cast<size_t>(instance.engine->inputChannels()), std::vector<float>(capacity));
    outputs_.assign(static_cast<size_t>(instance.engine->outputChannels()), std::vector<float>(capacity));
    uint32_t port = 0;
    for (float& value : controls_) {
        value = registry.elements[instance.portElements[port]].init;
        descriptor_->connect_port(handle_, port++, &value);
    }
    for (auto& buffer : inputs_) descriptor_->connect_port(handle_, port++, buffer.data());
    for (auto& buffer : outputs_) descriptor_->connect_port(handle_, port++, buffer.data());
}

HostedInstance::~HostedInstance() { descriptor_->cleanup(handle_); }

uint32_t HostedInstance::eventPort() const {
    return static_cast<uint32_t>(controls_.size() + inputs_.size() + outputs_.size());
}

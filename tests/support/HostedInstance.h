#pragma once

#include <cstdint>
#include <vector>

#include <lv2/core/lv2.h>

#include "plugin/PluginInstance.h"
#include "tests/support/UridMap.h"

// An instance held as a host holds it: instantiated through a descriptor with a
// URID map, each control port connected to a float of its own that starts at
// the control's default, each audio port to a buffer of `capacity` samples, the
// event port left unconnected. run() allocates nothing.
class HostedInstance {
public:
    HostedInstance(const LV2_Descriptor* descriptor, double sampleRate = 48000, uint32_t capacity = 256);
    ~HostedInstance();
    HostedInstance(const HostedInstance&) = delete;
    HostedInstance& operator=(const HostedInstance&) = delete;

    // The handle seen as the plug-in's own record.
    PluginInstance& state() { return *static_cast<PluginInstance*>(handle_); }
    LV2_Handle handle() const { return handle_; }
    const LV2_Descriptor& descriptor() const { return *descriptor_; }
    UridMap& map() { return map_; }

    float& control(uint32_t port) { return controls_[port]; }
    std::vector<float>& input(int channel) { return inputs_[static_cast<size_t>(channel)]; }
    std::vector<float>& output(int channel) { return outputs_[static_cast<size_t>(channel)]; }
    uint32_t controlPorts() const { return static_cast<uint32_t>(controls_.size()); }
    // The port number of the MIDI event input.
    uint32_t eventPort() const;

    void connectEvents(const void* sequence) { descriptor_->connect_port(handle_, eventPort(), const_cast<void*>(sequence)); }
    void activate() { descriptor_->activate(handle_); }
    void deactivate() { descriptor_->deactivate(handle_); }
    void run(uint32_t samples) { descriptor_->run(handle_, samples); }

private:
    const LV2_Descriptor* descriptor_;
    UridMap map_;
    LV2_Handle handle_;
    std::vector<float> controls_;
    std::vector<std::vector<float>> inputs_;
    std::vector<std::vector<float>> outputs_;
};

#pragma once

#include <cstdint>
#include <vector>

#include <lv2/core/lv2.h>

#include "tests/support/UridMap.h"

// The ports of a plug-in as a host learns them from its description: the
// control ports first, each with the value the host writes into it before the
// first block (an input's default; 0 for an output), then the audio inputs, the
// audio outputs and, last, the event input.
struct PortLayout {
    std::vector<float> controls;
    int inputs = 2;
    int outputs = 2;
};

// The shipped reverb's ports: Decay, Roomsize and Tail level, two audio
// inputs, two audio outputs.
PortLayout reverbPorts();
// Duskhaven Mix's: Decay time, Size, Pre-delay, Diffusion, Cross-feed, Dry,
// Wet, Freeze and Enabled, two audio inputs, two audio outputs.
PortLayout mixPorts();
// Duskhaven Hall's: its seventeen controls at their defaults (Dry, Wet,
// Early, Pre-delay, Size, Decay time, Low decay, Low crossover, High decay,
// High crossover, Diffusion, Modulation, Width, Low cut, High cut, Freeze,
// Enabled), two audio inputs, two audio outputs.
PortLayout hallPorts();

// An instance held as a host holds it: instantiated through a descriptor with a
// URID map, each control port connected to a float of its own that starts at
// the layout's value, each audio port to a buffer of `capacity` samples, the
// event port left unconnected. Everything the test sees of the plug-in goes
// through the descriptor's callbacks. run() allocates nothing.
class HostedInstance {
public:
    // The shipped reverb's layout.
    explicit HostedInstance(const LV2_Descriptor* descriptor, double sampleRate = 48000, uint32_t capacity = 256);
    HostedInstance(const LV2_Descriptor* descriptor, PortLayout ports, double sampleRate = 48000,
                   uint32_t capacity = 256);
    ~HostedInstance();
    HostedInstance(const HostedInstance&) = delete;
    HostedInstance& operator=(const HostedInstance&) = delete;

    LV2_Handle handle() const { return handle_; }
    const LV2_Descriptor& descriptor() const { return *descriptor_; }
    UridMap& map() { return map_; }

    float& control(uint32_t port) { return controls_[port]; }
    std::vector<float>& input(int channel) { return inputs_[static_cast<size_t>(channel)]; }
    std::vector<float>& output(int channel) { return outputs_[static_cast<size_t>(channel)]; }
    uint32_t controlPorts() const { return static_cast<uint32_t>(controls_.size()); }
    // Port numbers of the audio channels and of the MIDI event input.
    uint32_t inputPort(int channel) const { return controlPorts() + static_cast<uint32_t>(channel); }
    uint32_t outputPort(int channel) const { return inputPort(static_cast<int>(inputs_.size())) + static_cast<uint32_t>(channel); }
    uint32_t eventPort() const { return outputPort(static_cast<int>(outputs_.size())); }

    // Connects a port to memory of the test's own, in place of the fixture's.
    void connect(uint32_t port, void* data) { descriptor_->connect_port(handle_, port, data); }
    void connectEvents(const void* sequence) { connect(eventPort(), const_cast<void*>(sequence)); }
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

/*
 * Keeps one plug-in instance from instantiate to cleanup, together with the host-side memory
 * behind its ports. The constructor instantiates with the URID map's features, then connects
 * controls, inputs and outputs in ascending port number. The plug-in receives raw addresses into
 * the vectors, so none of them may be resized while the instance runs.
 */
#include "tests/support/HostedInstance.h"

#include <stdexcept>
#include <utility>

PortLayout reverbPorts() { return PortLayout{{0.81f, 0.8f, 0.81f}, 2, 2}; }
PortLayout mixPorts() { return PortLayout{{2.5f, 80.0f, 10.0f, 70.0f, 30.0f, 0.0f, -12.0f, 0.0f, 1.0f}, 2, 2}; }

PortLayout hallPorts() {
    return PortLayout{{0.0f, -12.0f, -6.0f, 12.0f, 25.0f, 2.5f, 1.2f, 250.0f, 0.5f, 4000.0f, 80.0f, 30.0f, 100.0f,
                       20.0f, 16000.0f, 0.0f, 1.0f},
                      2, 2};
}

HostedInstance::HostedInstance(const LV2_Descriptor* descriptor, double sampleRate, uint32_t capacity)
    : HostedInstance(descriptor, reverbPorts(), sampleRate, capacity) {}

HostedInstance::HostedInstance(const LV2_Descriptor* descriptor, PortLayout ports, double sampleRate,
                               uint32_t capacity)
    : descriptor_(descriptor),
      handle_(descriptor->instantiate(descriptor, sampleRate, "", map_.features())),
      controls_(std::move(ports.controls)),
      inputs_(static_cast<size_t>(ports.inputs), std::vector<float>(capacity)),
      outputs_(static_cast<size_t>(ports.outputs), std::vector<float>(capacity)) {
    // A throw here skips the destructor, so cleanup is not called with a null handle.
    if (handle_ == nullptr) throw std::runtime_error("instantiate failed");
    uint32_t port = 0;
    // With the reverb's layout, controls take ports 0 to 2, inputs 3 and 4, outputs 5 and 6.
    for (float& value : controls_) connect(port++, &value);
    for (auto& buffer : inputs_) connect(port++, buffer.data());
    for (auto& buffer : outputs_) connect(port++, buffer.data());
}

HostedInstance::~HostedInstance() { descriptor_->cleanup(handle_); }

/*
 * Records the host's buffer pointer for one port in the instance, choosing the table by the port
 * number's range; the buffer itself is not read here.
 */
#include <cstdio>

#include "engine/dsp.h"
#include "plugin/Callbacks.h"
#include "plugin/EngineFactory.h"
#include "plugin/PluginInstance.h"
#include "registry/LV2UI.h"

namespace duskhaven {

// Audio class: never concurrent with run on this instance. Unsigned
// differences keep every comparison in range for any port number.
void connect_port(LV2_Handle handle, uint32_t port, void* data) {
    PluginInstance& instance = *static_cast<PluginInstance*>(handle);
    const uint32_t controls = static_cast<uint32_t>(instance.registry->portCount);
    // instantiate sizes the audio tables by these same channel counts, so an index below them
    // stays in bounds.
    const uint32_t inputs = static_cast<uint32_t>(instance.engine->inputChannels());
    const uint32_t outputs = static_cast<uint32_t>(instance.engine->outputChannels());
    // With 9 controls and 2 channels each way, ports 9-10 are inputs, 11-12 outputs and 13 the
    // events.
    if (port < controls) {
        instance.portBuffers[port] = static_cast<float*>(data);
    } else if (port - controls < inputs) {
        instance.audioInputs[port - controls] = static_cast<float*>(data);
    } else if (port - controls - inputs < outputs) {
        instance.audioOutputs[port - controls - inputs] = static_cast<float*>(data);
    } else if (port - controls - inputs == outputs) {
        instance.eventPort = static_cast<const LV2_Atom_Sequence*>(data);
    } else {
        std::fprintf(stderr, "%s: bad port number %u\n", pluginIdentity().uri, port);
    }
}

}  // namespace duskhaven

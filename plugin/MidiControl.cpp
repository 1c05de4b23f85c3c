#include "plugin/MidiControl.h"

#include <cstdint>
#include <cstdio>

#include "plugin/EngineFactory.h"
#include "plugin/PluginInstance.h"
#include "registry/LV2UI.h"

namespace {

float controllerValue(const ControlElement& element, uint8_t value) {
    if (isToggleKind(element.kind)) return value >= 64 ? 1.0f : 0.0f;
    if (value == 127) return element.max;  // exactly max, where value/128 would fall short
    const float span = element.max - element.min;
    const float fraction = static_cast<float>(value) * 0.0078125f;
    return fraction * span + element.min;
}

void applyMidiMessage(PluginInstance& instance, const uint8_t* data, uint32_t size) {
    // The channel is ignored; controller and value bytes are not masked.
    if (size < 3 || (data[0] & 0xF0) != 0xB0) return;
    const auto binding = instance.ccMap.find(data[1]);
    if (binding == instance.ccMap.end()) return;
    const ControlElement& element = instance.registry->elements[instance.inputControls[binding->second]];
    *element.zone = controllerValue(element, data[2]);
}

}  // namespace

void applyMidiControl(PluginInstance& instance) {
    // The walk of LV2_ATOM_SEQUENCE_FOREACH, with every event checked against
    // the end of the sequence before its header or body is read. Offsets count
    // from the body header and are 64-bit, so no size can make them wrap.
    const LV2_Atom_Sequence& sequence = *instance.eventPort;
    const auto* body = reinterpret_cast<const uint8_t*>(&sequence.body);
    const uint64_t end = sequence.atom.size;
    for (uint64_t offset = sizeof(LV2_Atom_Sequence_Body); offset < end;) {
        if (end - offset < sizeof(LV2_Atom_Event)) return;
        const auto* event = reinterpret_cast<const LV2_Atom_Event*>(body + offset);
        const uint32_t size = event->body.size;
        if (end - offset - sizeof(LV2_Atom_Event) < size) return;
        if (event->body.type != instance.midiEventUrid) {
            std::fprintf(stderr, "%s: unknown event type %d\n", pluginIdentity().uri,
                         static_cast<int>(event->body.type));
        } else {
            applyMidiMessage(instance, reinterpret_cast<const uint8_t*>(event + 1), size);
        }
        offset += sizeof(LV2_Atom_Event) + ((static_cast<uint64_t>(size) + 7) & ~uint64_t{7});
    }
}

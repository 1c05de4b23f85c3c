/*
 * Builds a hosted instance around a scripted engine. The script is stored before the base class
 * instantiates, and engine_ is bound only afterwards, when lastBuiltEngine() refers to the engine
 * just constructed.
 */
#include "tests/support/ScriptedInstance.h"

#include <utility>

#include "registry/ControlElement.h"

const LV2_Descriptor* scriptedDescriptor(EngineScript script) {
    engineScript() = std::move(script);
    return lv2_descriptor(0);
}

PortLayout scriptedPorts(const EngineScript& script) {
    PortLayout ports{{}, script.inputs, script.outputs};
    for (const ScriptedControl& control : script.controls) {
        // Skipped entries take no port, so a port number can be lower than the control's index in
        // the script.
        if (!isPortKind(control.kind)) continue;
        const bool ranged = isInputKind(control.kind) && !isToggleKind(control.kind);
        ports.controls.push_back(ranged ? control.init : 0.0f);
    }
    return ports;
}

ScriptedInstance::ScriptedInstance(const EngineScript& script, double sampleRate, uint32_t capacity)
    : HostedInstance(scriptedDescriptor(script), scriptedPorts(script), sampleRate, capacity),
      engine_(*lastBuiltEngine()) {}

#pragma once

#include <lv2/core/lv2.h>

#include "tests/support/HostedInstance.h"
#include "tests/support/ScriptedEngine.h"

// The plug-in linked around the scripted engine: the descriptor whose next
// instance is built from `script`.
const LV2_Descriptor* scriptedDescriptor(EngineScript script);

// The ports that the description of the engine `script` scripts declares,
// each input at the default its registry element records (0 for a toggle).
PortLayout scriptedPorts(const EngineScript& script);

// A hosted instance of the plug-in around the engine that `script` scripts.
// engine() is the engine that instantiate built, for what no host can see:
// its control variables and the calls it received.
class ScriptedInstance : public HostedInstance {
public:
    explicit ScriptedInstance(const EngineScript& script, double sampleRate = 48000, uint32_t capacity = 256);

    ScriptedEngine& engine() { return engine_; }

private:
    ScriptedEngine& engine_;
};

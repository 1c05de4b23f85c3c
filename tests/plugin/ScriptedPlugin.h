#pragma once

#include <utility>

#include <lv2/core/lv2.h>

#include "plugin/PluginInstance.h"
#include "tests/support/HostedInstance.h"
#include "tests/support/ScriptedEngine.h"

// The plug-in linked around the scripted engine: the descriptor whose next
// instance is built from `script`.
inline const LV2_Descriptor* scriptedDescriptor(EngineScript script) {
    engineScript() = std::move(script);
    return lv2_descriptor(0);
}

inline ScriptedEngine& scriptedEngine(HostedInstance& host) { return *static_cast<ScriptedEngine*>(host.state().engine); }

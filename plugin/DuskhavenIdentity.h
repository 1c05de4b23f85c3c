#pragma once

#include "plugin/EngineFactory.h"
#include "plugin/PluginUri.h"

// Who Duskhaven is: its module's factory gives it, and the bundle's preset
// documents name the plug-in by it.
inline constexpr PluginIdentity kDuskhavenIdentity{DUSKHAVEN_PLUGIN_URI, "Duskhaven", "Duskhaven.so"};

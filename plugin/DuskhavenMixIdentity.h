#pragma once

#include "plugin/EngineFactory.h"
#include "plugin/PluginUri.h"

// Who Duskhaven Mix is: its module's factory gives it, and the bundle's preset
// documents name the plug-in by it.
inline constexpr PluginIdentity kDuskhavenMixIdentity{DUSKHAVEN_PLUGIN_URI "Mix", "Duskhaven Mix", "DuskhavenMix.so"};

#pragma once

#include "plugin/EngineFactory.h"
#include "plugin/PluginUri.h"

// Who Duskhaven Hall is: its module's factory gives it, and the bundle's
// preset documents name the plug-in by it.
inline constexpr PluginIdentity kDuskhavenHallIdentity{DUSKHAVEN_PLUGIN_URI "Hall", "Duskhaven Hall",
                                                       "DuskhavenHall.so"};

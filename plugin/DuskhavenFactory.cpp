#include <new>

#include "engine/Duskhaven.h"
#include "plugin/EngineFactory.h"
#include "plugin/PluginUri.h"

// Value-initialised: a new engine starts with every field zero.
dsp* createEngine() { return new (std::nothrow) Duskhaven(); }

const PluginIdentity& pluginIdentity() {
    static constexpr PluginIdentity identity{DUSKHAVEN_PLUGIN_URI, "Duskhaven", "Duskhaven.so"};
    return identity;
}

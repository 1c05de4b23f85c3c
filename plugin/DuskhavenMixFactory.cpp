#include <new>

#include "engine/DuskhavenMix.h"
#include "plugin/EngineFactory.h"
#include "plugin/PluginUri.h"

// Value-initialised: a new engine starts with every field zero.
dsp* createEngine() { return new (std::nothrow) DuskhavenMix(); }

const PluginIdentity& pluginIdentity() {
    static constexpr PluginIdentity identity{DUSKHAVEN_PLUGIN_URI "Mix", "Duskhaven Mix", "DuskhavenMix.so"};
    return identity;
}

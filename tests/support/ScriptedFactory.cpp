#include <new>

#include "plugin/EngineFactory.h"
#include "plugin/PluginUri.h"
#include "tests/support/ScriptedEngine.h"

// The scripted engine in the shipped plug-in's place, under its identity, so
// that diagnostics and documents read as the shipped module's do.
dsp* createEngine() { return new (std::nothrow) ScriptedEngine(engineScript()); }

const PluginIdentity& pluginIdentity() {
    static constexpr PluginIdentity identity{DUSKHAVEN_PLUGIN_URI, "Duskhaven", "Duskhaven.so"};
    return identity;
}

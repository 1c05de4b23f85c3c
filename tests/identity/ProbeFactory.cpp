#include <new>

#include "plugin/EngineFactory.h"
#include "plugin/PluginUri.h"
#include "tests/support/ScriptedEngine.h"

// A second module built as a module of the bundle is, under an identity of
// its own: one control bound to controller 7 and carrying a property the
// writer refuses, so that every diagnostic can be provoked through it.
dsp* createEngine() {
    EngineScript script{2, 2, {}};
    script.controls.push_back({KIND_RANGE_B, "Gain", 0.5f, 0.0f, 1.0f, 0.01f, {{"midi", "ctrl 7"}, {"lv2", "bogus"}}});
    return new (std::nothrow) ScriptedEngine(script);
}

const PluginIdentity& pluginIdentity() {
    static constexpr PluginIdentity identity{DUSKHAVEN_PLUGIN_URI "Probe", "Duskhaven Probe", "DuskhavenProbe.so"};
    return identity;
}

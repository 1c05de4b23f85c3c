#include <new>

#include "plugin/EngineFactory.h"
#include "plugin/PluginUri.h"
#include "tests/support/ScriptedEngine.h"

// A second module built as a module of the bundle is, under an identity of
// its own. Its controls carry every kind of metadata the writer knows, so that
// its whole document goes through the LV2 validator; one of them is bound to
// controller 7 and carries a property the writer refuses, so that every
// diagnostic can be provoked through it.
dsp* createEngine() {
    EngineScript script{2, 2, {}};
    script.controls = {
        {KIND_RANGE_B, "Gain", 0.5f, 0.0f, 1.0f, 0.01f, {{"midi", "ctrl 7"}, {"lv2", "bogus"}, {"lv2", "integer"}}},
        {KIND_RANGE_B, "Size", 80.0f, 15.0f, 320.0f, 1.0f,
         {{"lv2unit", "ms"}, {"comment", "The \"room\": 15 to 320 ms\\\nlonger\techoes"}}},
        {KIND_RANGE_B, "Decay time", 2.5f, 0.2f, 60.0f, 0.01f, {{"lv2unit", "s"}}},
        {KIND_RANGE_B, "Mix", 50.0f, 0.0f, 100.0f, 1.0f, {{"lv2unit", "pc"}, {"lv2", "scalepoint Dry 0 Wet 100"}}},
        {KIND_RANGE_B, "Wet", -12.0f, -60.0f, 6.0f, 0.1f, {{"lv2unit", "db"}}},
        {KIND_TOGGLE_A, "Enabled", 0, 0, 1, 0,
         {{"comment", "Off passes the input through"}, {"designation", "lv2:enabled"}, {"default", "1"}}},
        {KIND_METER_A, "Level", 0, -60.0f, 6.0f, 0, {{"lv2unit", "db"}, {"lv2", "hidden"}}},
    };
    return new (std::nothrow) ScriptedEngine(script);
}

const PluginIdentity& pluginIdentity() {
    static constexpr PluginIdentity identity{DUSKHAVEN_PLUGIN_URI "Probe", "Duskhaven Probe", "DuskhavenProbe.so"};
    return identity;
}

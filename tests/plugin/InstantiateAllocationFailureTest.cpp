#include <gtest/gtest.h>

#include <lv2/core/lv2.h>
#include <lv2/dynmanifest/dynmanifest.h>

#include "registry/LV2UI.h"
#include "tests/plugin/BuiltTables.h"
#include "tests/support/FailingAllocation.h"
#include "tests/support/ScriptedInstance.h"
#include "tests/support/UridMap.h"

// calloc and realloc are wrapped at link time (see FailingAllocation.h). What
// a failed instantiate built and did not release, the sanitizer build's leak
// checker reports.
namespace {

EngineScript mixedScript() {
    EngineScript s;
    s.controls = {
        {KIND_GROUP_A, "g"},
        {KIND_RANGE_A, "level", 0.5f, 0, 1, 0, {{"midi", "ctrl 7"}}},
        {KIND_METER_A, "peak", 0, 0, 1},
        {KIND_TOGGLE_B, "switch", 0, 0, 0, 0, {{"midi", "ctrl 20"}}},
        {KIND_GROUP_END, nullptr},
    };
    return s;
}

// The reverb's own shape: a group around three ranged inputs.
EngineScript reverbShapedScript() {
    EngineScript s;
    s.controls = {{KIND_GROUP_A, "0x00"},
                  {KIND_RANGE_B, "Decay", 0.81f, 0.1f, 1},
                  {KIND_RANGE_B, "Roomsize", 0.8f, 0.01f, 5},
                  {KIND_RANGE_B, "Tail level", 0.81f, 0.1f, 1},
                  {KIND_GROUP_END, nullptr}};
    return s;
}

EngineScript inputsOnlyScript() {
    EngineScript s;
    s.controls = {{KIND_RANGE_A, "a", 0, 0, 1}, {KIND_RANGE_B, "b", 0, 0, 1}};
    return s;
}

EngineScript outputsOnlyScript() {
    EngineScript s;
    s.controls = {{KIND_METER_B, "a", 0, 0, 1}, {KIND_METER_A, "b", 0, 0, 1}};
    return s;
}

struct ScriptCase {
    const char* name;
    EngineScript (*script)();
};

void PrintTo(const ScriptCase& c, std::ostream* out) { *out << c.name; }

// Calls counted by `faults` in one successful instantiate.
int callsOfInstantiate(AllocationFaults& faults, const EngineScript& script) {
    UridMap map;
    const LV2_Descriptor* d = scriptedDescriptor(script);
    LV2_Handle handle;
    int calls;
    {
        FailingCall counting(faults, 0);
        handle = d->instantiate(d, 48000, "", map.features());
        calls = faults.calls;
    }
    d->cleanup(handle);
    return calls;
}

// The invariants every instance must keep, also with a table left larger than it needs.
void expectConsistentTables(const PluginInstance& i) {
    const LV2UI& registry = *i.registry;
    EXPECT_EQ(i.inputControlCount + i.outputControlCount, registry.portCount);
    for (int32_t p = 0; p < registry.portCount; ++p) EXPECT_EQ(registry.elements[i.portElements[p]].port, p);
    for (int32_t k = 0; k < i.inputControlCount; ++k) EXPECT_TRUE(isInputKind(registry.elements[i.inputControls[k]].kind));
    for (int32_t k = 0; k < i.outputControlCount; ++k) {
        EXPECT_FALSE(isInputKind(registry.elements[i.outputControls[k]].kind));
    }
}

}  // namespace

class TableMemoryFailure : public testing::TestWithParam<ScriptCase> {};

TEST_P(TableMemoryFailure, ReleasesEverythingAndReturnsNull) {
    const EngineScript script = GetParam().script();
    const int calls = callsOfInstantiate(callocFaults(), script);
    ASSERT_EQ(calls, 11) << "portElements, the input, output, buffer and value tables, the audio inputs and outputs, "
                            "their pieces, the input copies and the pass-through's frame";
    for (int failing = 1; failing <= calls; ++failing) {
        SCOPED_TRACE(testing::Message() << "calloc call " << failing << " fails");
        UridMap map;
        const LV2_Descriptor* d = scriptedDescriptor(script);
        FailingCall fault(callocFaults(), failing);
        EXPECT_EQ(d->instantiate(d, 48000, "", map.features()), nullptr);
    }
}

// instantiate's realloc calls: first one growth of the registry per element
// the engine declares, then the shrinks of the input and output control tables
// (an empty table is freed, not shrunk). A failed growth drops a control, so
// the instance would not have the ports its engine declares: instantiate gives
// up and releases everything. A failed shrink keeps the larger table and the
// instance is whole. The sanitizer build's leak checker sees what is not released.
TEST_P(TableMemoryFailure, OfReallocFailsOnGrowthAndSurvivesAShrink) {
    const EngineScript script = GetParam().script();
    const int growths = static_cast<int>(script.controls.size());
    int inputs = 0, outputs = 0;
    for (const ScriptedControl& control : script.controls) {
        if (isInputKind(control.kind)) ++inputs;
        else if (isPortKind(control.kind)) ++outputs;
    }
    const int calls = callsOfInstantiate(reallocFaults(), script);
    ASSERT_EQ(calls, growths + (inputs > 0) + (outputs > 0));
    for (int failing = 1; failing <= calls; ++failing) {
        SCOPED_TRACE(testing::Message() << "realloc call " << failing << " fails");
        const LV2_Descriptor* d = scriptedDescriptor(script);
        UridMap map;
        LV2_Handle handle;
        {
            FailingCall fault(reallocFaults(), failing);
            handle = d->instantiate(d, 48000, "", map.features());
        }
        if (failing <= growths) {
            EXPECT_EQ(handle, nullptr);
            continue;
        }
        ASSERT_NE(handle, nullptr);
        d->cleanup(handle);
        // The same calls, made by the layer's own functions, leave tables to look at.
        engineScript() = script;
        FailingCall fault(reallocFaults(), failing);
        const BuiltTables instance;
        ASSERT_TRUE(instance.built());
        EXPECT_EQ(instance->registry->elementCount, growths);
        EXPECT_EQ(instance->inputControlCount, inputs);
        EXPECT_EQ(instance->outputControlCount, outputs);
        expectConsistentTables(*instance);
        EXPECT_EQ(reallocFaults().calls, calls) << "the call that failed was the same shrink";
    }
}

// A manifest handle described from a registry short of a control would
// describe ports the instances do not have: open fails instead, and stores
// no handle.
TEST_P(TableMemoryFailure, OfReallocFailsManifestOpenOnEveryGrowth) {
    const EngineScript script = GetParam().script();
    const LV2_Feature* noFeatures[] = {nullptr};
    for (int failing = 1; failing <= static_cast<int>(script.controls.size()); ++failing) {
        SCOPED_TRACE(testing::Message() << "realloc call " << failing << " fails");
        engineScript() = script;
        LV2_Dyn_Manifest_Handle handle = nullptr;
        {
            FailingCall fault(reallocFaults(), failing);
            EXPECT_NE(lv2_dyn_manifest_open(&handle, noFeatures), 0);
            EXPECT_EQ(reallocFaults().calls, static_cast<int>(script.controls.size()));
        }
        EXPECT_EQ(handle, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, TableMemoryFailure,
                         testing::Values(ScriptCase{"Mixed", mixedScript}, ScriptCase{"ReverbShaped", reverbShapedScript},
                                         ScriptCase{"InputsOnly", inputsOnlyScript},
                                         ScriptCase{"OutputsOnly", outputsOnlyScript}),
                         [](const testing::TestParamInfo<ScriptCase>& info) { return info.param.name; });

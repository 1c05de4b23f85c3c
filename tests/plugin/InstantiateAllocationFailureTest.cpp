#include <gtest/gtest.h>

#include <lv2/core/lv2.h>

#include "registry/LV2UI.h"
#include "tests/plugin/ScriptedPlugin.h"
#include "tests/support/FailingAllocation.h"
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

// The invariants every instance must keep, whatever was dropped on the way.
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
    ASSERT_EQ(calls, 7) << "portElements, the input, output, buffer and value tables, the audio inputs and outputs";
    for (int failing = 1; failing <= calls; ++failing) {
        SCOPED_TRACE(testing::Message() << "calloc call " << failing << " fails");
        UridMap map;
        const LV2_Descriptor* d = scriptedDescriptor(script);
        FailingCall fault(callocFaults(), failing);
        EXPECT_EQ(d->instantiate(d, 48000, "", map.features()), nullptr);
    }
}

// A failed growth drops an element, a failed shrink keeps the larger table:
// either way the instance is whole and lives out a full life.
TEST_P(TableMemoryFailure, OfReallocLeavesAConsistentInstance) {
    const EngineScript script = GetParam().script();
    const int calls = callsOfInstantiate(reallocFaults(), script);
    ASSERT_GE(calls, static_cast<int>(script.controls.size()));
    for (int failing = 1; failing <= calls; ++failing) {
        SCOPED_TRACE(testing::Message() << "realloc call " << failing << " fails");
        const LV2_Descriptor* d = scriptedDescriptor(script);
        UridMap map;
        LV2_Handle handle;
        {
            FailingCall fault(reallocFaults(), failing);
            handle = d->instantiate(d, 48000, "", map.features());
        }
        ASSERT_NE(handle, nullptr);
        expectConsistentTables(*static_cast<PluginInstance*>(handle));
        d->cleanup(handle);
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, TableMemoryFailure,
                         testing::Values(ScriptCase{"Mixed", mixedScript}, ScriptCase{"InputsOnly", inputsOnlyScript},
                                         ScriptCase{"OutputsOnly", outputsOnlyScript}),
                         [](const testing::TestParamInfo<ScriptCase>& info) { return info.param.name; });

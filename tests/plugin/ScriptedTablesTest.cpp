#include <gtest/gtest.h>

#include <vector>

#include "registry/LV2UI.h"
#include "tests/plugin/BuiltTables.h"
#include "tests/support/ScriptedInstance.h"

// Inputs and outputs interleaved as the engine declared them, groups between.
TEST(ScriptedTables, ListInputsAndOutputsInRegistryOrder) {
    engineScript().controls = {
        {KIND_GROUP_B, "g"},                        // element 0
        {KIND_METER_A, "m0", 0, -1, 1},             // 1, port 0
        {KIND_RANGE_C, "r1", 0.25f, 0, 1},          // 2, port 1
        {KIND_TOGGLE_B, "t2", 1, 0, 0},             // 3, port 2 (toggles record init 0)
        {KIND_GROUP_END, nullptr},                  // 4
        {KIND_METER_B, "m3", 0, 0, 2},              // 5, port 3
        {KIND_RANGE_A, "r4", -3.0f, -5, 5},         // 6, port 4
    };
    const BuiltTables i;
    ASSERT_TRUE(i.built());
    EXPECT_EQ(i->registry->portCount, 5);
    EXPECT_EQ(i->inputControlCount, 3);
    EXPECT_EQ(i->outputControlCount, 2);
    EXPECT_EQ(table(i->portElements, 5), (std::vector<int32_t>{1, 2, 3, 5, 6}));
    EXPECT_EQ(table(i->inputControls, 3), (std::vector<int32_t>{2, 3, 6}));
    EXPECT_EQ(table(i->outputControls, 2), (std::vector<int32_t>{1, 5}));
    EXPECT_EQ(table(i->portValues, 5), (std::vector<float>{0, 0.25f, 0, 0, -3.0f}));
}

struct OneSidedCase {
    const char* name;
    std::vector<ScriptedControl> controls;
    int inputs, outputs;
};

class OneSidedControls : public testing::TestWithParam<OneSidedCase> {};

// An empty side is freed, not shrunk with realloc(p, 0), and must then be
// neither dangling nor freed twice: both the tables and a hosted life end in a
// release, which the sanitizer build watches.
TEST_P(OneSidedControls, LeaveTheEmptyTableSafeToRelease) {
    EngineScript script;
    script.controls = GetParam().controls;
    {
        engineScript() = script;
        const BuiltTables i;
        ASSERT_TRUE(i.built());
        EXPECT_EQ(i->inputControlCount, GetParam().inputs);
        EXPECT_EQ(i->outputControlCount, GetParam().outputs);
        if (GetParam().inputs == 0) {
            EXPECT_EQ(i->inputControls, nullptr);
        }
        if (GetParam().outputs == 0) {
            EXPECT_EQ(i->outputControls, nullptr);
        }
    }
    ScriptedInstance host(script);
    host.activate();
    host.run(32);
    host.deactivate();
}

INSTANTIATE_TEST_SUITE_P(
    Sides, OneSidedControls,
    testing::Values(OneSidedCase{"InputsOnly", {{KIND_RANGE_A, "r", 0, 0, 1}, {KIND_TOGGLE_A, "t"}}, 2, 0},
                    OneSidedCase{"OutputsOnly", {{KIND_METER_A, "m", 0, 0, 1}}, 0, 1},
                    OneSidedCase{"GroupsOnly", {{KIND_GROUP_C, "g"}, {KIND_GROUP_END, nullptr}}, 0, 0},
                    OneSidedCase{"Nothing", {}, 0, 0}),
    [](const testing::TestParamInfo<OneSidedCase>& info) { return info.param.name; });

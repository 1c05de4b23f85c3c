/*
 * Checks that the registry's add, open and close operations leave one record each, with the right
 * kind, port, zone and values, and that ports are numbered over the port kinds alone. A table
 * pairs each operation, wrapped in a lambda, with the record it must produce, and a parameterised
 * test runs every row on a fresh registry. Two plain tests then follow a longer mixed sequence and
 * a registry to which nothing was added.
 */
#include <gtest/gtest.h>

#include <functional>

#include "registry/LV2UI.h"

namespace {

// The four values differ from each other and from 0, so a swapped or forgotten argument shows in
// the record. All are exact in binary, so EXPECT_EQ can compare them.
constexpr float kInit = 0.25f, kMin = -1.0f, kMax = 1.0f, kStep = 0.125f;

struct KindCase {
    const char* operation;
    // The test supplies label and zone; the group openers ignore the zone and closeGroup ignores
    // both.
    std::function<void(UI&, const char*, float*)> add;
    ElementKind kind;
    bool isPort;
    float init, min, max, step;  // what the record must hold
};

// gtest finds this by argument-dependent lookup and prints the operation's name on a failure
// instead of the raw bytes of the struct.
void PrintTo(const KindCase& c, std::ostream* out) { *out << c.operation; }

const KindCase kKindCases[] = {
    {"addToggleA", [](UI& ui, const char* l, float* z) { ui.addToggleA(l, z); }, KIND_TOGGLE_A, true, 0, 0, 0, 0},
    {"addToggleB", [](UI& ui, const char* l, float* z) { ui.addToggleB(l, z); }, KIND_TOGGLE_B, true, 0, 0, 0, 0},
    {"addRangeA", [](UI& ui, const char* l, float* z) { ui.addRangeA(l, z, kInit, kMin, kMax, kStep); },
     KIND_RANGE_A, true, kInit, kMin, kMax, kStep},
    {"addRangeB", [](UI& ui, const char* l, float* z) { ui.addRangeB(l, z, kInit, kMin, kMax, kStep); },
     KIND_RANGE_B, true, kInit, kMin, kMax, kStep},
    {"addRangeC", [](UI& ui, const char* l, float* z) { ui.addRangeC(l, z, kInit, kMin, kMax, kStep); },
     KIND_RANGE_C, true, kInit, kMin, kMax, kStep},
    {"addMeterA", [](UI& ui, const char* l, float* z) { ui.addMeterA(l, z, kMin, kMax); }, KIND_METER_A, true, 0,
     kMin, kMax, 0},
    {"addMeterB", [](UI& ui, const char* l, float* z) { ui.addMeterB(l, z, kMin, kMax); }, KIND_METER_B, true, 0,
     kMin, kMax, 0},
    {"openGroupA", [](UI& ui, const char* l, float*) { ui.openGroupA(l); }, KIND_GROUP_A, false, 0, 0, 0, 0},
    {"openGroupB", [](UI& ui, const char* l, float*) { ui.openGroupB(l); }, KIND_GROUP_B, false, 0, 0, 0, 0},
    {"openGroupC", [](UI& ui, const char* l, float*) { ui.openGroupC(l); }, KIND_GROUP_C, false, 0, 0, 0, 0},
    {"closeGroup", [](UI& ui, const char*, float*) { ui.closeGroup(); }, KIND_GROUP_END, false, 0, 0, 0, 0},
};

}  // namespace

class RecordedKind : public testing::TestWithParam<KindCase> {};

// The operation order and the kind values do not run in parallel (the meters
// and group openers are declared in reverse), so a swapped mapping shows here.
TEST_P(RecordedKind, IsRecordedAsTheKindTableSays) {
    const KindCase& c = GetParam();
    const char* label = "label";
    float zone = 0;
    float earlier = 0;
    LV2UI registry;
    // With one port element already there, the operation under test must land at index 1 and, if
    // it is a port, take port 1, which tells a counted port from one left at zero.
    registry.addRangeA("earlier", &earlier, 0, 0, 1, 0);  // takes port 0
    c.add(registry, label, &zone);

    // This has to be an ASSERT: elements[1] is read below and exists only if both calls were
    // recorded.
    ASSERT_EQ(registry.elementCount, 2);
    EXPECT_EQ(registry.portCount, c.isPort ? 2 : 1);
    const ControlElement& e = registry.elements[1];
    EXPECT_EQ(e.kind, c.kind);
    EXPECT_EQ(e.label, c.kind == KIND_GROUP_END ? nullptr : label) << "the pointer is stored, not a copy";
    EXPECT_EQ(e.port, c.isPort ? 1 : -1);
    EXPECT_EQ(e.zone, c.isPort ? &zone : nullptr);
    EXPECT_EQ(e.init, c.init);
    EXPECT_EQ(e.min, c.min);
    EXPECT_EQ(e.max, c.max);
    EXPECT_EQ(e.step, c.step);
    EXPECT_TRUE(registry.elementMeta.empty());
}

// The operation becomes part of the test name, so it must be unique in the table and a valid
// identifier.
INSTANTIATE_TEST_SUITE_P(Operations, RecordedKind, testing::ValuesIn(kKindCases),
                         [](const testing::TestParamInfo<KindCase>& info) { return info.param.operation; });

TEST(PortNumbering, CountsOnlyPortKindsInTableOrder) {
    float zones[6] = {};
    LV2UI registry;
    registry.openGroupC("c");
    registry.addToggleA("t", &zones[0]);
    registry.addMeterB("m", &zones[1], 0, 1);
    registry.closeGroup();
    registry.addRangeC("r", &zones[2], 0, 0, 1, 0);
    registry.openGroupB("b");
    registry.idleHook();  // records nothing
    registry.addMeterA("n", &zones[3], 0, 1);
    registry.addToggleB("u", &zones[4]);
    registry.openGroupA("a");
    registry.addRangeA("s", &zones[5], 0, 0, 1, 0);
    registry.closeGroup();

    // Twelve calls give eleven entries, since idleHook has none; -1 stands for a group opener or
    // closer.
    const int expectedPorts[] = {-1, 0, 1, -1, 2, -1, 3, 4, -1, 5, -1};
    ASSERT_EQ(registry.elementCount, 11);
    EXPECT_EQ(registry.portCount, 6);
    // Walks the zones separately from j: at element 4, the range, it has reached 2, so &zones[2]
    // is expected.
    int port = 0;
    for (int j = 0; j < registry.elementCount; ++j) {
        EXPECT_EQ(registry.elements[j].port, expectedPorts[j]) << "element " << j;
        if (expectedPorts[j] >= 0) {
            EXPECT_EQ(registry.elements[j].zone, &zones[port++]) << "element " << j;
        }
    }
}

TEST(PortNumbering, NewRegistryIsEmpty) {
    LV2UI registry;
    EXPECT_EQ(registry.elementCount, 0);
    EXPECT_EQ(registry.portCount, 0);
    EXPECT_EQ(registry.elements, nullptr);
    EXPECT_TRUE(registry.elementMeta.empty());
}

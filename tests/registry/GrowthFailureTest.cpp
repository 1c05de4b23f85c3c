#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "registry/LV2UI.h"
#include "tests/support/FailingAllocation.h"

namespace {

float zones[5];

// A sequence of add calls whose realloc calls are the 1st, 2nd, ... of the build.
const std::vector<std::function<void(LV2UI&)>> kAdds = {
    [](LV2UI& r) { r.addToggleA("t0", &zones[0]); },
    [](LV2UI& r) { r.openGroupB("g1"); },
    [](LV2UI& r) { r.addRangeC("r2", &zones[1], 0.5f, 0, 1, 0); },
    [](LV2UI& r) { r.addMeterA("m3", &zones[2], -1, 1); },
    [](LV2UI& r) { r.closeGroup(); },
    [](LV2UI& r) { r.addToggleB("t5", &zones[3]); },
};
const char* const kLabels[] = {"t0", "g1", "r2", "m3", nullptr, "t5"};
const bool kIsPort[] = {true, false, true, true, false, true};

}  // namespace

// Growing by more than one record, or keeping spare capacity, would show in
// the sizes asked for.
TEST(Growth, AsksForExactlyOneMoreRecordPerAdd) {
    LV2UI registry;
    for (size_t i = 0; i < kAdds.size(); ++i) {
        FailingCall counting(reallocFaults(), 0);
        kAdds[i](registry);
        EXPECT_EQ(reallocFaults().calls, 1);
        EXPECT_EQ(reallocFaults().lastSize, (i + 1) * sizeof(ControlElement));
    }
    EXPECT_FALSE(registry.droppedElement);
}

class FailedGrowth : public testing::TestWithParam<int> {};

// The failed add is missing, and the registry says so; every other element
// keeps its place in call order and the ports stay numbered without a gap.
TEST_P(FailedGrowth, DropsThatElementAndUsesUpNoPort) {
    const int failing = GetParam();
    LV2UI registry;
    {
        FailingCall fault(reallocFaults(), failing + 1);
        for (const auto& add : kAdds) add(registry);
    }
    ASSERT_EQ(registry.elementCount, static_cast<int>(kAdds.size()) - 1);
    EXPECT_TRUE(registry.droppedElement);
    int element = 0, port = 0;
    for (int i = 0; i < static_cast<int>(kAdds.size()); ++i) {
        if (i == failing) continue;
        const ControlElement& e = registry.elements[element++];
        SCOPED_TRACE(testing::Message() << "add call " << i);
        EXPECT_EQ(e.label == nullptr ? std::string("(null)") : e.label,
                  kLabels[i] == nullptr ? std::string("(null)") : kLabels[i]);
        EXPECT_EQ(e.port, kIsPort[i] ? port++ : -1);
    }
    EXPECT_EQ(registry.portCount, port);
}

INSTANTIATE_TEST_SUITE_P(EachAddCall, FailedGrowth, testing::Range(0, 6));

TEST(Growth, FailingTheSecondOfThreePortsLeavesPortsZeroAndOne) {
    float a = 0, b = 0, c = 0;
    LV2UI registry;
    {
        FailingCall fault(reallocFaults(), 2);
        registry.addRangeA("a", &a, 0, 0, 1, 0);
        registry.addMeterB("b", &b, 0, 1);
        registry.addToggleA("c", &c);
    }
    ASSERT_EQ(registry.elementCount, 2);
    EXPECT_EQ(registry.portCount, 2);
    EXPECT_STREQ(registry.elements[0].label, "a");
    EXPECT_EQ(registry.elements[0].port, 0);
    EXPECT_STREQ(registry.elements[1].label, "c");
    EXPECT_EQ(registry.elements[1].port, 1);
    EXPECT_EQ(registry.elements[1].zone, &c);
}

// The metadata index is the next element's index, which a dropped add does
// not consume.
TEST(Growth, MetadataOfADroppedElementGoesToTheNextOneAdded) {
    float a = 0, b = 0;
    static const char* const key = "midi";
    static const char* const value = "ctrl 7";
    LV2UI registry;
    {
        FailingCall fault(reallocFaults(), 1);
        registry.attachMeta(nullptr, key, value);
        registry.addRangeA("dropped", &a, 0, 0, 1, 0);
    }
    registry.addRangeA("kept", &b, 0, 0, 1, 0);
    ASSERT_EQ(registry.elementCount, 1);
    EXPECT_STREQ(registry.elements[0].label, "kept");
    ASSERT_NE(registry.metaOf(0), nullptr);
    EXPECT_EQ((*registry.metaOf(0))[0].value, value);
}

TEST(Growth, FailingTheFirstAddLeavesTheTableNull) {
    float a = 0;
    LV2UI registry;
    {
        FailingCall fault(reallocFaults(), 1);
        registry.addRangeA("a", &a, 0, 0, 1, 0);
    }
    EXPECT_EQ(registry.elementCount, 0);
    EXPECT_EQ(registry.portCount, 0);
    EXPECT_EQ(registry.elements, nullptr);
}

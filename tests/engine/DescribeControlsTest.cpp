/*
 * Checks how the engine declares its controls by passing describeControls two different builders.
 * A recording one shows the order and arguments of the calls, and a registry shows the elements
 * and port numbers they turn into. With both, the zones must be the addresses of the engine's own
 * fields, so that a value written through a zone reaches the engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "registry/LV2UI.h"
#include "tests/engine/EngineHarness.h"
#include "tests/support/RecordingUI.h"

TEST(DescribeControls, MakesExactlyTheFiveBuilderCalls) {
    auto engine = preparedEngine();
    RecordingUI builder;
    engine->describeControls(&builder);
    // After the label come the initial value, minimum, maximum and step, so Decay starts at 0.81
    // within 0.1 to 1.
    EXPECT_EQ(builder.lines, (std::vector<std::string>{
                                 "openGroupA \"0x00\"",
                                 "addRangeB \"Decay\" 0.81 0.1 1 0.01",
                                 "addRangeB \"Roomsize\" 0.8 0.01 5 0.01",
                                 "addRangeB \"Tail level\" 0.81 0.1 1 0.01",
                                 "closeGroup",
                             }));
    EXPECT_EQ(builder.zones, (std::vector<const float*>{&engine->decay, &engine->roomSize, &engine->tailLevel}));
}

// The numbers must be the floats nearest the decimals, not merely print alike.
TEST(DescribeControls, FillsAnEmptyRegistryWithTheThreeRangedPorts) {
    auto engine = preparedEngine();
    // Differs from the declared initial value of 0.81, so a registration that wrote that value
    // into the zone would be caught below.
    engine->decay = 0.5f;
    LV2UI registry;
    engine->describeControls(&registry);
    // Stops the test on a wrong count, as the checks below index elements 0 to 4.
    ASSERT_EQ(registry.elementCount, 5);
    EXPECT_EQ(registry.portCount, 3);
    EXPECT_TRUE(registry.elementMeta.empty());
    EXPECT_EQ(engine->decay, 0.5f) << "describing must not touch the controls";

    const ControlElement* e = registry.elements;
    EXPECT_EQ(e[0].kind, KIND_GROUP_A);
    EXPECT_STREQ(e[0].label, "0x00");
    EXPECT_EQ(e[0].port, -1);
    EXPECT_EQ(e[4].kind, KIND_GROUP_END);
    EXPECT_EQ(e[4].label, nullptr);
    EXPECT_EQ(e[4].port, -1);

    struct Expected {
        const char* label;
        float* zone;
        float init, min, max, step;
    };
    const Expected ranged[] = {
        {"Decay", &engine->decay, 0.81f, 0.1f, 1.0f, 0.01f},
        {"Roomsize", &engine->roomSize, 0.8f, 0.01f, 5.0f, 0.01f},
        {"Tail level", &engine->tailLevel, 0.81f, 0.1f, 1.0f, 0.01f},
    };
    // The group opener takes element 0 but no port number, so port 0 is element 1 and port 2 is
    // element 3.
    for (int port = 0; port < 3; ++port) {
        const ControlElement& element = e[port + 1];
        const Expected& expected = ranged[port];
        SCOPED_TRACE(expected.label);
        EXPECT_EQ(element.kind, KIND_RANGE_B);
        EXPECT_STREQ(element.label, expected.label);
        EXPECT_EQ(element.port, port);
        EXPECT_EQ(element.zone, expected.zone);
        EXPECT_EQ(element.init, expected.init);
        EXPECT_EQ(element.min, expected.min);
        EXPECT_EQ(element.max, expected.max);
        EXPECT_EQ(element.step, expected.step);
    }
}

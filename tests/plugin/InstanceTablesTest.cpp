// The tables of an instance of the reverb, built by the plug-in layer in this
// process around the engine the module ships with.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Duskhaven.h"
#include "registry/LV2UI.h"
#include "tests/plugin/BuiltTables.h"

namespace {

const Duskhaven& reverbOf(const BuiltTables& tables) { return *static_cast<const Duskhaven*>(tables->engine); }

}  // namespace

TEST(ReverbTables, HoldTheThreeControls) {
    const BuiltTables instance;
    ASSERT_TRUE(instance.built());
    ASSERT_EQ(instance->registry->portCount, 3);
    EXPECT_EQ(instance->inputControlCount, 3);
    EXPECT_EQ(instance->outputControlCount, 0);
    // Element 0 is the group that opens the description.
    EXPECT_EQ(table(instance->portElements, 3), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(table(instance->inputControls, 3), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(table(instance->portValues, 3), (std::vector<float>{0.81f, 0.8f, 0.81f}));
    EXPECT_EQ(table(instance->portBuffers, 3), (std::vector<float*>(3, nullptr)));
    EXPECT_TRUE(instance->ccMap.empty());
}

// The engine is prepared at the rate it is built for and holds its defaults.
TEST(ReverbTables, ComeWithTheEnginePreparedAtTheRate) {
    for (int32_t rate : {48000, 44100, 96000, 22050}) {
        SCOPED_TRACE(rate);
        const BuiltTables instance(rate);
        ASSERT_TRUE(instance.built());
        const Duskhaven& engine = reverbOf(instance);
        EXPECT_EQ(engine.sampleRate, rate);
        EXPECT_EQ(engine.decay, 0.81f);
        EXPECT_EQ(engine.roomSize, 0.8f);
        EXPECT_EQ(engine.tailLevel, 0.81f);
    }
}

// The registry's zones are the engine's own control variables.
TEST(ReverbTables, BindEachPortToItsEngineControl) {
    const BuiltTables instance;
    ASSERT_TRUE(instance.built());
    const Duskhaven& engine = reverbOf(instance);
    const float* expected[] = {&engine.decay, &engine.roomSize, &engine.tailLevel};
    for (int port = 0; port < 3; ++port) {
        const ControlElement& element = instance->registry->elements[instance->portElements[port]];
        EXPECT_EQ(element.port, port);
        EXPECT_EQ(element.zone, expected[port]) << "port " << port;
    }
}

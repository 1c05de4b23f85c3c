#include <gtest/gtest.h>

#include <vector>

#include "engine/Duskhaven.h"
#include "plugin/PluginInstance.h"
#include "registry/LV2UI.h"
#include "tests/support/HostModule.h"
#include "tests/support/UridMap.h"

namespace {

// A freshly instantiated plug-in, before any port is connected.
class FreshInstance : public testing::Test {
protected:
    PluginInstance& instantiateAt(double rate) {
        handle_ = d->instantiate(d, rate, "", map.features());
        if (handle_ == nullptr) throw std::runtime_error("instantiate failed");
        return *static_cast<PluginInstance*>(handle_);
    }
    ~FreshInstance() override {
        if (handle_ != nullptr) d->cleanup(handle_);
    }

    HostModule module;
    const LV2_Descriptor* d = module.descriptor();
    UridMap map;

private:
    LV2_Handle handle_ = nullptr;
};

template <typename T>
std::vector<T> table(const T* entries, int count) {
    return std::vector<T>(entries, entries + count);
}

}  // namespace

TEST_F(FreshInstance, HoldsTheTablesOfTheThreeControlsAt48000) {
    const PluginInstance& instance = instantiateAt(48000);
    EXPECT_FALSE(instance.active);
    EXPECT_EQ(instance.sampleRate, 48000);
    ASSERT_EQ(instance.registry->portCount, 3);
    EXPECT_EQ(instance.inputControlCount, 3);
    EXPECT_EQ(instance.outputControlCount, 0);
    // Element 0 is the group that opens the description.
    EXPECT_EQ(table(instance.portElements, 3), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(table(instance.inputControls, 3), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(table(instance.portValues, 3), (std::vector<float>{0.81f, 0.8f, 0.81f}));
    EXPECT_EQ(table(instance.portBuffers, 3), (std::vector<float*>(3, nullptr)));
    EXPECT_EQ(table(instance.audioInputs, 2), (std::vector<float*>(2, nullptr)));
    EXPECT_EQ(table(instance.audioOutputs, 2), (std::vector<float*>(2, nullptr)));
    EXPECT_EQ(instance.eventPort, nullptr);
    EXPECT_TRUE(instance.ccMap.empty());
    EXPECT_EQ(instance.uridMap, map.feature()->data);
    EXPECT_EQ(map.calls(), 1);
}

// The engine is prepared at the host's rate, truncated toward zero, and holds
// its defaults.
TEST_F(FreshInstance, PreparesTheEngineAtTheTruncatedHostRate) {
    const struct {
        double host;
        int32_t stored;
    } rates[] = {{48000.0, 48000}, {44100.9, 44100}, {96000.5, 96000}, {22050.0001, 22050}};
    for (const auto& rate : rates) {
        SCOPED_TRACE(rate.host);
        UridMap own;
        LV2_Handle handle = d->instantiate(d, rate.host, "", own.features());
        ASSERT_NE(handle, nullptr);
        const PluginInstance& instance = *static_cast<PluginInstance*>(handle);
        EXPECT_EQ(instance.sampleRate, rate.stored);
        const auto& engine = *static_cast<const Duskhaven*>(instance.engine);
        EXPECT_EQ(engine.sampleRate, rate.stored);
        EXPECT_EQ(engine.decay, 0.81f);
        EXPECT_EQ(engine.roomSize, 0.8f);
        EXPECT_EQ(engine.tailLevel, 0.81f);
        d->cleanup(handle);
    }
}

// The registry's zones are the engine's own control variables.
TEST_F(FreshInstance, PortsWriteIntoTheEngineControls) {
    const PluginInstance& instance = instantiateAt(48000);
    const auto& engine = *static_cast<const Duskhaven*>(instance.engine);
    const float* expected[] = {&engine.decay, &engine.roomSize, &engine.tailLevel};
    for (int port = 0; port < 3; ++port) {
        const ControlElement& element = instance.registry->elements[instance.portElements[port]];
        EXPECT_EQ(element.port, port);
        EXPECT_EQ(element.zone, expected[port]) << "port " << port;
    }
}

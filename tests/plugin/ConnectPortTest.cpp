#include <gtest/gtest.h>

#include <string>

#include "plugin/PluginInstance.h"
#include "tests/support/HostModule.h"
#include "tests/support/StderrCapture.h"
#include "tests/support/UridMap.h"

namespace {

class PortLayout : public testing::Test {
protected:
    PortLayout() : handle(d->instantiate(d, 48000, "", map.features())) {}
    ~PortLayout() override { d->cleanup(handle); }
    PluginInstance& instance() { return *static_cast<PluginInstance*>(handle); }

    HostModule module;
    const LV2_Descriptor* d = module.descriptor();
    UridMap map;
    LV2_Handle handle;
    float buffers[8] = {};
};

}  // namespace

// 0..2 controls, 3..4 audio in, 5..6 audio out, 7 the event input.
TEST_F(PortLayout, StoresEachPortWhereTheLayoutSays) {
    ASSERT_NE(handle, nullptr);
    StderrCapture err;
    for (uint32_t port = 0; port < 8; ++port) d->connect_port(handle, port, &buffers[port]);
    const PluginInstance& i = instance();
    for (int p = 0; p < 3; ++p) EXPECT_EQ(i.portBuffers[p], &buffers[p]) << "control port " << p;
    EXPECT_EQ(i.audioInputs[0], &buffers[3]);
    EXPECT_EQ(i.audioInputs[1], &buffers[4]);
    EXPECT_EQ(i.audioOutputs[0], &buffers[5]);
    EXPECT_EQ(i.audioOutputs[1], &buffers[6]);
    EXPECT_EQ(static_cast<const void*>(i.eventPort), &buffers[7]);
    EXPECT_EQ(err.text(), "");

    // A later connection replaces the pointer, null included.
    d->connect_port(handle, 4, nullptr);
    d->connect_port(handle, 7, nullptr);
    EXPECT_EQ(i.audioInputs[1], nullptr);
    EXPECT_EQ(i.eventPort, nullptr);
}

TEST_F(PortLayout, BeyondTheLastPortWritesOneLineAndStoresNothing) {
    ASSERT_NE(handle, nullptr);
    for (uint32_t port = 0; port < 8; ++port) d->connect_port(handle, port, &buffers[port]);
    const PluginInstance& i = instance();
    for (uint32_t port : {8u, 9u, 0x7FFFFFFFu, 4294967295u}) {
        SCOPED_TRACE(port);
        StderrCapture err;
        float stray = 0;
        d->connect_port(handle, port, &stray);
        EXPECT_EQ(err.text(), std::string(DUSKHAVEN_PLUGIN_URI_FOR_TESTS) + ": bad port number " +
                                  std::to_string(port) + "\n");
        for (int p = 0; p < 3; ++p) EXPECT_EQ(i.portBuffers[p], &buffers[p]);
        EXPECT_EQ(i.audioInputs[0], &buffers[3]);
        EXPECT_EQ(i.audioInputs[1], &buffers[4]);
        EXPECT_EQ(i.audioOutputs[0], &buffers[5]);
        EXPECT_EQ(i.audioOutputs[1], &buffers[6]);
        EXPECT_EQ(static_cast<const void*>(i.eventPort), &buffers[7]);
    }
}

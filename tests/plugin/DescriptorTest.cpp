/*
 * Looks up the module's exported entry function by name and checks what a host relies on in the
 * descriptor it returns: its URI, its callbacks and its answers to extension queries.
 */
#include <gtest/gtest.h>

#include "tests/support/HostModule.h"

TEST(Descriptor, IndexZeroIsThePluginAndEveryOtherIndexNull) {
    HostModule module;
    auto entry = module.function<LV2_Descriptor_Function>("lv2_descriptor");
    ASSERT_NE(entry, nullptr);
    const LV2_Descriptor* descriptor = entry(0);
    ASSERT_NE(descriptor, nullptr);
    EXPECT_STREQ(descriptor->URI, DUSKHAVEN_PLUGIN_URI_FOR_TESTS);
    EXPECT_EQ(entry(0), descriptor) << "always the same descriptor";
    // Hosts count up from 0 until they get null, so index 1 must end the list; the last two values
    // would turn negative in a signed 32-bit comparison.
    for (uint32_t index : {1u, 2u, 0x80000000u, 0xFFFFFFFFu}) EXPECT_EQ(entry(index), nullptr) << index;
}

TEST(Descriptor, HasEveryCallbackAndNoExtensionData) {
    HostModule module;
    const LV2_Descriptor* d = module.descriptor();
    ASSERT_NE(d, nullptr);
    EXPECT_NE(d->instantiate, nullptr);
    EXPECT_NE(d->connect_port, nullptr);
    EXPECT_NE(d->activate, nullptr);
    EXPECT_NE(d->run, nullptr);
    EXPECT_NE(d->deactivate, nullptr);
    EXPECT_NE(d->cleanup, nullptr);
    // Fatal, unlike the checks above, because the loop below calls through this pointer.
    ASSERT_NE(d->extension_data, nullptr);
    for (const char* uri : {"", "http://lv2plug.in/ns/ext/state#interface", "http://lv2plug.in/ns/ext/worker#interface"}) {
        EXPECT_EQ(d->extension_data(uri), nullptr) << uri;
    }
}

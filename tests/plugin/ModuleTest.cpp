/*
 * Looks up the built module's lv2_descriptor entry point and checks what a host meets first: a
 * single plug-in at index 0, then an instance that is created with a URID map and refused without
 * one.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/HostModule.h"
#include "tests/support/StderrCapture.h"
#include "tests/support/UridMap.h"

TEST(Module, DescribesOnePluginAtIndexZero) {
    HostModule module;
    auto entry = module.function<LV2_Descriptor_Function>("lv2_descriptor");
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry(0), nullptr);
    EXPECT_STREQ(entry(0)->URI, DUSKHAVEN_PLUGIN_URI_FOR_TESTS);
    EXPECT_EQ(entry(1), nullptr);
    // The largest uint32_t would be -1 if the index were read as signed.
    EXPECT_EQ(entry(0xFFFFFFFFu), nullptr);
}

TEST(Module, InstantiatesWithUridMapAndRefusesWithout) {
    HostModule module;
    const LV2_Descriptor* d = module.descriptor();
    UridMap map;
    LV2_Handle instance = d->instantiate(d, 48000, "", map.features());
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(map.calls(), 1);
    d->cleanup(instance);

    StderrCapture err;
    const LV2_Feature* none[] = {nullptr};
    EXPECT_EQ(d->instantiate(d, 48000, "", none), nullptr);
    EXPECT_EQ(err.text(), std::string(DUSKHAVEN_PLUGIN_URI_FOR_TESTS) + ": host doesn't support urid:map, giving up\n");
}

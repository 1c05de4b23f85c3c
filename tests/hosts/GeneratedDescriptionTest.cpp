// The static bundle's Duskhaven.ttl is written by the build from the module's
// dynamic manifest; it must be exactly what each bundle's library says of
// itself, or hosts of the two kinds would see different plug-ins.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/FileText.h"
#include "tests/support/HostModule.h"
#include "tests/support/ManifestHandle.h"

namespace {

TEST(GeneratedDescription, EqualsWhatEachBundlesLibraryWrites) {
    const std::string generated = fileText(DUSKHAVEN_STATIC_BUNDLE "/Duskhaven.ttl");
    ASSERT_FALSE(generated.empty());
    for (const char* bundle : {DUSKHAVEN_STATIC_BUNDLE, DUSKHAVEN_DYNAMIC_BUNDLE}) {
        HostModule module((std::string(bundle) + "/Duskhaven.so").c_str());
        ManifestHandle handle(dynManifestApiOf(module));
        EXPECT_EQ(handle.data(DUSKHAVEN_PLUGIN_URI_FOR_TESTS), generated) << bundle;
    }
}

}  // namespace

// The static bundle's descriptions (Duskhaven.ttl, DuskhavenMix.ttl,
// DuskhavenHall.ttl) are written by the build from each module's dynamic
// manifest; each must be exactly what each bundle's library says of itself,
// or hosts of the two kinds would see different plug-ins.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/FileText.h"
#include "tests/support/HostModule.h"
#include "tests/support/ManifestHandle.h"

namespace {

TEST(GeneratedDescription, EqualsWhatEachBundlesLibraryWrites) {
    for (const std::string plugin : {"Duskhaven", "DuskhavenMix", "DuskhavenHall"}) {
        const std::string generated = fileText(DUSKHAVEN_STATIC_BUNDLE "/" + plugin + ".ttl");
        ASSERT_FALSE(generated.empty()) << plugin;
        const std::string uri = DUSKHAVEN_PLUGIN_URI_FOR_TESTS + plugin.substr(std::string("Duskhaven").size());
        for (const char* bundle : {DUSKHAVEN_STATIC_BUNDLE, DUSKHAVEN_DYNAMIC_BUNDLE}) {
            HostModule module((std::string(bundle) + "/" + plugin + ".so").c_str());
            ManifestHandle handle(dynManifestApiOf(module));
            EXPECT_EQ(handle.data(uri.c_str()), generated) << bundle << " " << plugin;
        }
    }
}

}  // namespace

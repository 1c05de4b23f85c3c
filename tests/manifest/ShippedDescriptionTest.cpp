// The shipped module's description, read as a host reads it: dlopen, then the
// dynamic-manifest entry points.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/FileText.h"
#include "tests/support/HostModule.h"
#include "tests/support/LocaleScope.h"
#include "tests/support/ManifestHandle.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

std::string shippedDocument() {
    HostModule module;
    ManifestHandle handle(dynManifestApiOf(module));
    return handle.data(DUSKHAVEN_PLUGIN_URI_FOR_TESTS);
}

TEST(ShippedDescription, EqualsTheCheckedInDocument) {
    const std::string expected = fileText(DUSKHAVEN_EXPECTED_DESCRIPTION);
    ASSERT_FALSE(expected.empty()) << DUSKHAVEN_EXPECTED_DESCRIPTION;
    EXPECT_EQ(shippedDocument(), expected);
}

TEST(ShippedDescription, SameUnderACommaDecimalLocale) {
    const std::string inC = shippedDocument();
    LocaleScope german("de_DE.UTF-8");
    if (!german.active()) GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
    EXPECT_EQ(shippedDocument(), inC);
}

// A handle holds a whole engine; open, queries and close must give all of it
// back. The sanitizer build's leak checker looks right after the cycles, so a
// leak is reported against this test.
TEST(ShippedDescription, OpenQueriesAndCloseLeaveNothingAllocated) {
    HostModule module;
    const DynManifestApi api = dynManifestApiOf(module);
    for (int cycle = 0; cycle < 3; ++cycle) {
        ManifestHandle handle(api);
        for (int query = 0; query < 3; ++query) {
            EXPECT_FALSE(handle.data(DUSKHAVEN_PLUGIN_URI_FOR_TESTS).empty());
            EXPECT_FALSE(handle.subjects().empty());
        }
    }
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#else
    GTEST_SKIP() << "allocations are counted by the leak checker of the sanitizer build";
#endif
}

}  // namespace

// The shipped module's description, read as a host reads it: dlopen, then the
// dynamic-manifest entry points.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <cstdio>
#include <string>

#include "tests/support/FileText.h"
#include "tests/support/HostModule.h"
#include "tests/support/LocaleScope.h"
#include "tests/support/ManifestHandle.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

std::string shippedDocument(const char* path = DUSKHAVEN_MODULE_PATH,
                            const std::string& uri = DUSKHAVEN_PLUGIN_URI_FOR_TESTS) {
    HostModule module(path);
    ManifestHandle handle(dynManifestApiOf(module));
    return handle.data(uri.c_str());
}

// The checked-in documents are what a cross build without an emulator ships.
struct ShippedModule {
    const char* name;
    const char* path;
    const char* uriSuffix;
    const char* expected;
};

void PrintTo(const ShippedModule& module, std::ostream* out) { *out << module.name; }

const ShippedModule kModules[] = {
    {"Duskhaven", DUSKHAVEN_MODULE_PATH, "", DUSKHAVEN_EXPECTED_DESCRIPTION},
    {"DuskhavenMix", DUSKHAVEN_MIX_MODULE_PATH, "Mix", DUSKHAVEN_EXPECTED_MIX_DESCRIPTION},
    {"DuskhavenHall", DUSKHAVEN_HALL_MODULE_PATH, "Hall", DUSKHAVEN_EXPECTED_HALL_DESCRIPTION},
};

class ShippedModuleDescription : public testing::TestWithParam<ShippedModule> {};

TEST_P(ShippedModuleDescription, EqualsTheCheckedInDocument) {
    const ShippedModule& m = GetParam();
    const std::string expected = fileText(m.expected);
    ASSERT_FALSE(expected.empty()) << m.expected;
    EXPECT_EQ(shippedDocument(m.path, std::string(DUSKHAVEN_PLUGIN_URI_FOR_TESTS) + m.uriSuffix), expected);
}

INSTANTIATE_TEST_SUITE_P(Modules, ShippedModuleDescription, testing::ValuesIn(kModules),
                         [](const testing::TestParamInfo<ShippedModule>& info) { return info.param.name; });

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

struct StreamCase {
    const char* name;
    const char* path;
    const char* mode;
    bool subjects;  // else data
    int result;     // 0 when the text arrives
};

void PrintTo(const StreamCase& c, std::ostream* out) { *out << c.name; }

// A stream that takes nothing (a full device, or one opened for reading only)
// is a failed write, reported as such; either way the stream stays the host's.
const StreamCase kStreams[] = {
    {"SubjectsToAFullDevice", "/dev/full", "w", true, 1},
    {"DataToAFullDevice", "/dev/full", "w", false, 1},
    {"SubjectsToAReadOnlyStream", "/dev/zero", "r", true, 1},
    {"DataToAReadOnlyStream", "/dev/zero", "r", false, 1},
    {"SubjectsToAWritableStream", "/dev/null", "w", true, 0},
    {"DataToAWritableStream", "/dev/null", "w", false, 0},
};

class ManifestStream : public testing::TestWithParam<StreamCase> {};

TEST_P(ManifestStream, ResultTellsWhetherTheTextArrived) {
    const StreamCase& c = GetParam();
    HostModule module;
    const DynManifestApi api = dynManifestApiOf(module);
    const LV2_Feature* noFeatures[] = {nullptr};
    LV2_Dyn_Manifest_Handle handle = nullptr;
    ASSERT_EQ(api.open(&handle, noFeatures), 0);
    FILE* stream = std::fopen(c.path, c.mode);
    ASSERT_NE(stream, nullptr) << c.path;
    const int result = c.subjects ? api.getSubjects(handle, stream) : api.getData(handle, stream, DUSKHAVEN_PLUGIN_URI_FOR_TESTS);
    EXPECT_EQ(result, c.result);
    EXPECT_NE(fcntl(fileno(stream), F_GETFD), -1) << "the stream's descriptor was closed";
    std::fclose(stream);  // a stream that the call had closed would be freed twice here
    api.close(handle);
}

INSTANTIATE_TEST_SUITE_P(Streams, ManifestStream, testing::ValuesIn(kStreams),
                         [](const testing::TestParamInfo<StreamCase>& info) { return info.param.name; });

}  // namespace

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <ostream>
#include <tuple>
#include <string>
#include <vector>

#include "tests/support/HostModule.h"
#include "tests/support/StderrCapture.h"
#include "tests/support/UridMap.h"

namespace {

const std::string kGivingUp = std::string(DUSKHAVEN_PLUGIN_URI_FOR_TESTS) + ": host doesn't support urid:map, giving up\n";

class UridMapFeature : public testing::Test {
protected:
    HostModule module;
    const LV2_Descriptor* d = module.descriptor();
};

}  // namespace

// Only whole-string equality with the map URI counts: a prefix or a longer
// string is another feature, and without the map the plug-in gives up.
TEST_F(UridMapFeature, OnlyTheExactUriCounts) {
    const std::string exact = LV2_URID__map;
    const std::vector<std::string> impostors = {exact.substr(0, exact.size() - 1), exact + "#", exact + " ",
                                                "http://lv2plug.in/ns/ext/urid", ""};
    for (const std::string& uri : impostors) {
        SCOPED_TRACE(uri);
        UridMap map;
        const LV2_Feature feature{uri.c_str(), map.feature()->data};
        const LV2_Feature* features[] = {&feature, nullptr};
        StderrCapture err;
        EXPECT_EQ(d->instantiate(d, 48000, "", features), nullptr);
        EXPECT_EQ(err.text(), kGivingUp);
        EXPECT_EQ(map.calls(), 0);
    }
}

TEST_F(UridMapFeature, MissingOrNullFeatureArrayGivesUpWithOneLine) {
    const LV2_Feature other{"http://lv2plug.in/ns/ext/options#options", nullptr};
    const LV2_Feature* onlyOther[] = {&other, nullptr};
    const LV2_Feature* empty[] = {nullptr};
    for (const LV2_Feature* const* features : {onlyOther, empty, static_cast<const LV2_Feature**>(nullptr)}) {
        StderrCapture err;
        EXPECT_EQ(d->instantiate(d, 48000, "", features), nullptr);
        EXPECT_EQ(err.text(), kGivingUp);
    }
}

// Releasing the instance at once must leave nothing behind (the sanitizer
// build's leak checker sees every allocation). Each instantiate maps one URI,
// the MIDI event type.
TEST_F(UridMapFeature, CleanupRightAfterInstantiateReleasesEverything) {
    for (double rate : {48000.0, 44100.0, 8000.0}) {
        UridMap map;
        LV2_Handle handle = d->instantiate(d, rate, "", map.features());
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(map.calls(), 1);
        d->cleanup(handle);
    }
}

struct Module {
    const char* name;
    const char* path;
};

void PrintTo(const Module& module, std::ostream* out) { *out << module.name; }

class HostileSampleRate : public testing::TestWithParam<std::tuple<Module, double>> {};

// A rate whose truncation does not fit the instance's 32-bit rate is refused
// before the conversion (the sanitizer build traps the conversion itself),
// and so is every rate below 1 Hz, which would leave an instance running at
// a rate of 0.
TEST_P(HostileSampleRate, IsRefused) {
    HostModule module(std::get<0>(GetParam()).path);
    const LV2_Descriptor* d = module.descriptor();
    UridMap map;
    StderrCapture err;
    EXPECT_EQ(d->instantiate(d, std::get<1>(GetParam()), "", map.features()), nullptr);
    EXPECT_EQ(err.text(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Rates, HostileSampleRate,
    testing::Combine(testing::Values(Module{"Duskhaven", DUSKHAVEN_MODULE_PATH},
                                     Module{"DuskhavenMix", DUSKHAVEN_MIX_MODULE_PATH}),
                     testing::Values(std::nan(""), -std::nan(""), HUGE_VAL, -HUGE_VAL, 0.0, -0.0, -1.0, -48000.0,
                                     -2147483649.0, 2147483648.0, 2147483648.5, 1e300, DBL_MAX,
                                     std::numeric_limits<double>::denorm_min() * -1,
                                     std::numeric_limits<double>::denorm_min(), 1e-300, 0.5,
                                     std::nextafter(1.0, 0.0))));

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <lv2/midi/midi.h>

#include "plugin/PluginInstance.h"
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

TEST_F(UridMapFeature, EachOccurrenceIsMappedAndTheLastKept) {
    UridMap first, second;
    second.map("http://example.org/taken-first");  // gives the second map a different numbering
    const LV2_Feature other{"http://lv2plug.in/ns/ext/options#options", nullptr};
    const LV2_Feature* features[] = {first.feature(), &other, second.feature(), nullptr};
    StderrCapture err;
    LV2_Handle handle = d->instantiate(d, 48000, "", features);
    ASSERT_NE(handle, nullptr);
    const PluginInstance& instance = *static_cast<PluginInstance*>(handle);
    EXPECT_EQ(first.calls(), 1);
    EXPECT_EQ(second.calls(), 1);
    EXPECT_EQ(instance.uridMap, second.feature()->data);
    EXPECT_EQ(instance.midiEventUrid, second.map(LV2_MIDI__MidiEvent));
    EXPECT_NE(instance.midiEventUrid, first.map(LV2_MIDI__MidiEvent));
    EXPECT_EQ(err.text(), "");
    d->cleanup(handle);
}

// Releasing the instance at once must leave nothing behind (the sanitizer
// build's leak checker sees every allocation).
TEST_F(UridMapFeature, CleanupRightAfterInstantiateReleasesEverything) {
    UridMap map;
    for (double rate : {48000.0, 44100.0, 8000.0}) {
        LV2_Handle handle = d->instantiate(d, rate, "", map.features());
        ASSERT_NE(handle, nullptr);
        d->cleanup(handle);
    }
}

namespace {

// Malformed feature lists as a faulty host may pass them. Whatever comes before
// or after, a usable map is taken and an unusable one is as good as absent.
enum class Entry { NullUri, NullData, NullMapFunction, Usable };

struct FeatureListCase {
    const char* name;
    std::vector<Entry> entries;
};

void PrintTo(const FeatureListCase& c, std::ostream* out) { *out << c.name; }

bool hasUsableMap(const FeatureListCase& c) {
    for (Entry e : c.entries) {
        if (e == Entry::Usable) return true;
    }
    return false;
}

const FeatureListCase kFeatureLists[] = {
    {"NullUri", {Entry::NullUri}},
    {"NullData", {Entry::NullData}},
    {"NullMapFunction", {Entry::NullMapFunction}},
    {"AllMalformed", {Entry::NullUri, Entry::NullData, Entry::NullMapFunction}},
    {"NullUriThenUsable", {Entry::NullUri, Entry::Usable}},
    {"NullDataThenUsable", {Entry::NullData, Entry::Usable}},
    {"NullMapFunctionThenUsable", {Entry::NullMapFunction, Entry::Usable}},
    {"UsableThenEachMalformed", {Entry::Usable, Entry::NullData, Entry::NullMapFunction, Entry::NullUri}},
};

}  // namespace

class MalformedFeatures : public UridMapFeature, public testing::WithParamInterface<FeatureListCase> {};

TEST_P(MalformedFeatures, SkipsWhatCannotBeUsed) {
    UridMap usable;
    LV2_URID_Map noFunction{usable.feature()->data, nullptr};
    const LV2_Feature nullUri{nullptr, usable.feature()->data};
    const LV2_Feature nullData{LV2_URID__map, nullptr};
    const LV2_Feature nullMapFunction{LV2_URID__map, &noFunction};
    std::vector<const LV2_Feature*> features;
    for (Entry e : GetParam().entries) {
        features.push_back(e == Entry::NullUri    ? &nullUri
                           : e == Entry::NullData ? &nullData
                           : e == Entry::Usable   ? usable.feature()
                                                  : &nullMapFunction);
    }
    features.push_back(nullptr);

    StderrCapture err;
    LV2_Handle handle = d->instantiate(d, 48000, "", features.data());
    if (!hasUsableMap(GetParam())) {
        EXPECT_EQ(handle, nullptr);
        EXPECT_EQ(err.text(), kGivingUp);
        EXPECT_EQ(usable.calls(), 0);
        return;
    }
    ASSERT_NE(handle, nullptr);
    const PluginInstance& instance = *static_cast<PluginInstance*>(handle);
    EXPECT_EQ(instance.uridMap, usable.feature()->data);
    EXPECT_EQ(instance.midiEventUrid, usable.map(LV2_MIDI__MidiEvent));
    EXPECT_EQ(usable.calls(), 1);
    EXPECT_EQ(err.text(), "");
    d->cleanup(handle);
}

INSTANTIATE_TEST_SUITE_P(Lists, MalformedFeatures, testing::ValuesIn(kFeatureLists),
                         [](const testing::TestParamInfo<FeatureListCase>& info) { return info.param.name; });

class HostileSampleRate : public UridMapFeature, public testing::WithParamInterface<double> {};

// A rate whose truncation does not fit the instance's 32-bit rate is refused
// before the conversion (the sanitizer build traps the conversion itself).
TEST_P(HostileSampleRate, IsRefused) {
    UridMap map;
    StderrCapture err;
    EXPECT_EQ(d->instantiate(d, GetParam(), "", map.features()), nullptr);
    EXPECT_EQ(err.text(), "");
}

INSTANTIATE_TEST_SUITE_P(Rates, HostileSampleRate,
                         testing::Values(std::nan(""), -std::nan(""), HUGE_VAL, -HUGE_VAL, 0.0, -0.0, -1.0, -48000.0,
                                         -2147483649.0, 2147483648.0, 2147483648.5, 1e300, DBL_MAX,
                                         std::numeric_limits<double>::denorm_min() * -1));

// The edges that still fit are kept, truncated toward zero.
TEST_F(UridMapFeature, RatesAtTheEdgesAreTruncated) {
    UridMap map;
    const std::pair<double, int32_t> cases[] = {{std::numeric_limits<double>::denorm_min(), 0},
                                                {0.5, 0},
                                                {44100.9, 44100},
                                                {2147483647.0, 2147483647},
                                                {std::nextafter(2147483648.0, 0.0), 2147483647}};
    for (const auto& [rate, stored] : cases) {
        SCOPED_TRACE(rate);
        LV2_Handle handle = d->instantiate(d, rate, "", map.features());
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(static_cast<PluginInstance*>(handle)->sampleRate, stored);
        d->cleanup(handle);
    }
}

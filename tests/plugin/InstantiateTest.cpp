#include <gtest/gtest.h>

#include <string>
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

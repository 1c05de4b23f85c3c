// Which URID map an instance keeps, seen as a host sees it: the MIDI event
// type it mapped is the one whose Control Change reaches a bound control;
// events of any other type are reported as unknown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <lv2/midi/midi.h>

#include "tests/support/AtomSequence.h"
#include "tests/support/ScriptedInstance.h"
#include "tests/support/StderrCapture.h"
#include "tests/support/UridMap.h"

namespace {

const std::string kUri = DUSKHAVEN_PLUGIN_URI_FOR_TESTS;
const std::string kGivingUp = kUri + ": host doesn't support urid:map, giving up\n";

// One control, port 0, bound to controller 7; the event input is port 1.
EngineScript boundControl() { return EngineScript{0, 0, {{KIND_RANGE_A, "level", 0, 0, 1, 0, {{"midi", "ctrl 7"}}}}}; }

// An active instance built with the host's feature list.
class FeaturedInstance {
public:
    explicit FeaturedInstance(const LV2_Feature* const* features)
        : d_(scriptedDescriptor(boundControl())), handle_(d_->instantiate(d_, 48000, "", features)) {
        if (handle_ == nullptr) return;
        engine_ = lastBuiltEngine();
        d_->connect_port(handle_, 0, &port_);
        d_->activate(handle_);
    }
    ~FeaturedInstance() {
        if (handle_ != nullptr) d_->cleanup(handle_);
    }
    FeaturedInstance(const FeaturedInstance&) = delete;
    FeaturedInstance& operator=(const FeaturedInstance&) = delete;

    bool created() const { return handle_ != nullptr; }

    // One block carrying a Control Change to 127 typed `type`; returns the
    // diagnostic lines it wrote.
    std::string send(LV2_URID type) {
        engine_->zone(0) = 0.5f;
        AtomSequence sequence;
        sequence.event(type, {0xB0, 7, 127});
        d_->connect_port(handle_, 1, const_cast<LV2_Atom_Sequence*>(sequence.get()));
        StderrCapture err;
        d_->run(handle_, 16);
        return err.text();
    }
    // Whether the last message reached the bound control.
    bool controlMoved() const { return engine_->zone(0) == 1.0f; }

private:
    const LV2_Descriptor* d_;
    LV2_Handle handle_;
    ScriptedEngine* engine_ = nullptr;
    float port_ = 0;
};

}  // namespace

TEST(UridMapChoice, EachOccurrenceIsMappedAndTheLastKept) {
    UridMap first, second;
    second.map("http://example.org/taken-first");  // gives the second map a different numbering
    const LV2_URID firstMidi = first.map(LV2_MIDI__MidiEvent), secondMidi = second.map(LV2_MIDI__MidiEvent);
    ASSERT_NE(firstMidi, secondMidi);
    const int firstCalls = first.calls(), secondCalls = second.calls();
    const LV2_Feature other{"http://lv2plug.in/ns/ext/options#options", nullptr};
    const LV2_Feature* features[] = {first.feature(), &other, second.feature(), nullptr};
    StderrCapture err;
    FeaturedInstance instance(features);
    ASSERT_TRUE(instance.created());
    EXPECT_EQ(first.calls(), firstCalls + 1);
    EXPECT_EQ(second.calls(), secondCalls + 1);
    EXPECT_EQ(err.text(), "");
    EXPECT_EQ(instance.send(secondMidi), "");
    EXPECT_TRUE(instance.controlMoved());
    EXPECT_EQ(instance.send(firstMidi), kUri + ": unknown event type " + std::to_string(firstMidi) + "\n");
    EXPECT_FALSE(instance.controlMoved());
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

class MalformedFeatures : public testing::TestWithParam<FeatureListCase> {};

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
    FeaturedInstance instance(features.data());
    if (!hasUsableMap(GetParam())) {
        EXPECT_FALSE(instance.created());
        EXPECT_EQ(err.text(), kGivingUp);
        EXPECT_EQ(usable.calls(), 0);
        return;
    }
    ASSERT_TRUE(instance.created());
    EXPECT_EQ(usable.calls(), 1);
    EXPECT_EQ(err.text(), "");
    EXPECT_EQ(instance.send(usable.map(LV2_MIDI__MidiEvent)), "");
    EXPECT_TRUE(instance.controlMoved());
}

INSTANTIATE_TEST_SUITE_P(Lists, MalformedFeatures, testing::ValuesIn(kFeatureLists),
                         [](const testing::TestParamInfo<FeatureListCase>& info) { return info.param.name; });

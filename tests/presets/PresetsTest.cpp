#include <gtest/gtest.h>

#include <cctype>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>

#include "engine/DuskhavenPresets.h"
#include "hall/HallPresets.h"
#include "mix/MixPresets.h"
#include "tests/support/UridMap.h"

// The built static bundle read the way hosts read it, through lilv: each
// plug-in's presets found from the manifest, loaded from the file it names,
// checked against the ranges of the plug-in's own port description.
namespace {

constexpr const char* kPresetClass = "http://lv2plug.in/ns/ext/presets#Preset";
constexpr const char* kLabel = "http://www.w3.org/2000/01/rdf-schema#label";
constexpr const char* kAppliesTo = "http://lv2plug.in/ns/lv2core#appliesTo";

using Settings = std::map<std::string, float>;  // by port symbol

// Each row of a plug-in's preset table as a host should load it: its label
// and what it sets, by the port symbols named here.
template <typename Preset, size_t rows>
std::map<std::string, Settings> expectedPresets(const Preset (&table)[rows],
                                                std::initializer_list<std::pair<const char*, float Preset::*>> ports) {
    std::map<std::string, Settings> expected;
    for (const Preset& preset : table) {
        for (const auto& [symbol, field] : ports) expected[preset.label][symbol] = preset.*field;
    }
    return expected;
}

// A plug-in of the bundle and the controls each of its presets sets: all of
// Duskhaven's, and Duskhaven Mix's and Duskhaven Hall's except Dry, Wet,
// Freeze and Enabled, so that loading a preset never moves the mix.
struct PresetPlugin {
    const char* name;
    const char* uri;
    size_t controls;
    std::set<std::string> presetControls;
    std::map<std::string, Settings> table;  // the engine's, by preset label
};

void PrintTo(const PresetPlugin& plugin, std::ostream* out) { *out << plugin.name; }

const std::string kDuskhavenUri = DUSKHAVEN_PLUGIN_URI_FOR_TESTS;
const std::string kMixUri = kDuskhavenUri + "Mix";
const std::string kHallUri = kDuskhavenUri + "Hall";
const PresetPlugin kPlugins[] = {
    {"Duskhaven", kDuskhavenUri.c_str(), 3, {"Decay", "Roomsize", "Tail_level"},
     expectedPresets(kDuskhavenPresets, {{"Decay", &DuskhavenPreset::decay},
                                         {"Roomsize", &DuskhavenPreset::roomSize},
                                         {"Tail_level", &DuskhavenPreset::tailLevel}})},
    {"DuskhavenMix", kMixUri.c_str(), 9, {"Decay_time", "Size", "Pre_delay", "Diffusion", "Cross_feed"},
     expectedPresets(kMixPresets, {{"Decay_time", &MixPreset::decayTime},
                                   {"Size", &MixPreset::size},
                                   {"Pre_delay", &MixPreset::preDelay},
                                   {"Diffusion", &MixPreset::diffusion},
                                   {"Cross_feed", &MixPreset::crossFeed}})},
    {"DuskhavenHall", kHallUri.c_str(), 17,
     {"Early", "Pre_delay", "Size", "Decay_time", "Low_decay", "Low_crossover", "High_decay", "High_crossover",
      "Diffusion", "Modulation", "Width", "Low_cut", "High_cut"},
     expectedPresets(kHallPresets, {{"Early", &HallPreset::early},
                                    {"Pre_delay", &HallPreset::preDelay},
                                    {"Size", &HallPreset::size},
                                    {"Decay_time", &HallPreset::decayTime},
                                    {"Low_decay", &HallPreset::lowDecay},
                                    {"Low_crossover", &HallPreset::lowCrossover},
                                    {"High_decay", &HallPreset::highDecay},
                                    {"High_crossover", &HallPreset::highCrossover},
                                    {"Diffusion", &HallPreset::diffusion},
                                    {"Modulation", &HallPreset::modulation},
                                    {"Width", &HallPreset::width},
                                    {"Low_cut", &HallPreset::lowCut},
                                    {"High_cut", &HallPreset::highCut}})},
};

struct Range {
    float minimum;
    float maximum;
};

struct Preset {
    std::string uri;
    std::string label;
    Settings values;
};

class BundlePresets : public testing::TestWithParam<PresetPlugin> {
protected:
    void SetUp() override {
        LilvNode* bundle = lilv_new_file_uri(world_, nullptr, DUSKHAVEN_STATIC_BUNDLE);
        lilv_world_load_bundle(world_, bundle);
        lilv_node_free(bundle);
        // Only manifest.ttl is read so far: what a host knows before it asks
        // about this plug-in.
        declaredInManifest_ = presetsKnownToTheWorld();
        LilvNode* uri = lilv_new_uri(world_, GetParam().uri);
        plugin_ = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world_), uri);
        lilv_node_free(uri);
        ASSERT_NE(plugin_, nullptr) << GetParam().uri;
    }
    size_t declaredInManifest_ = 0;

    void TearDown() override { lilv_world_free(world_); }

    std::map<std::string, Range> controlRanges() const {
        const uint32_t ports = lilv_plugin_get_num_ports(plugin_);
        std::vector<float> minimum(ports), maximum(ports);
        lilv_plugin_get_port_ranges_float(plugin_, minimum.data(), maximum.data(), nullptr);
        LilvNode* control = lilv_new_uri(world_, LV2_CORE__ControlPort);
        LilvNode* input = lilv_new_uri(world_, LV2_CORE__InputPort);
        std::map<std::string, Range> ranges;
        for (uint32_t i = 0; i < ports; ++i) {
            const LilvPort* port = lilv_plugin_get_port_by_index(plugin_, i);
            if (!lilv_port_is_a(plugin_, port, control) || !lilv_port_is_a(plugin_, port, input)) continue;
            ranges[lilv_node_as_string(lilv_port_get_symbol(plugin_, port))] = {minimum[i], maximum[i]};
        }
        lilv_node_free(control);
        lilv_node_free(input);
        return ranges;
    }

    // The presets the manifest relates to the plug-in, each loaded from the
    // files it names and applied as a host applies it: as a state.
    std::vector<Preset> presets() {
        LilvNode* presetClass = lilv_new_uri(world_, kPresetClass);
        LilvNode* label = lilv_new_uri(world_, kLabel);
        LilvNodes* related = lilv_plugin_get_related(plugin_, presetClass);
        std::vector<Preset> found;
        LILV_FOREACH (nodes, i, related) {
            const LilvNode* node = lilv_nodes_get(related, i);
            EXPECT_GE(lilv_world_load_resource(world_, node), 0);
            Preset preset{lilv_node_as_uri(node), "", {}};
            if (LilvNode* name = lilv_world_get(world_, node, label, nullptr)) {
                preset.label = lilv_node_as_string(name);
                lilv_node_free(name);
            }
            auto* map = static_cast<LV2_URID_Map*>(map_.feature()->data);
            LilvState* state = lilv_state_new_from_world(world_, map, node);
            EXPECT_NE(state, nullptr) << preset.uri;
            if (state) {
                Collector collector{&preset, map_.map(LV2_ATOM__Float)};
                lilv_state_emit_port_values(state, collectValue, &collector);
                lilv_state_free(state);
            }
            found.push_back(preset);
        }
        lilv_nodes_free(related);
        lilv_node_free(label);
        lilv_node_free(presetClass);
        return found;
    }

    // The resources known to apply to this plug-in.
    size_t presetsKnownToTheWorld() {
        LilvNode* appliesTo = lilv_new_uri(world_, kAppliesTo);
        LilvNode* uri = lilv_new_uri(world_, GetParam().uri);
        LilvNodes* all = lilv_world_find_nodes(world_, nullptr, appliesTo, uri);
        const size_t count = lilv_nodes_size(all);
        lilv_nodes_free(all);
        lilv_node_free(uri);
        lilv_node_free(appliesTo);
        return count;
    }

private:
    struct Collector {
        Preset* preset;
        LV2_URID floatType;
    };

    // A value of any other type than the float a control port takes is left
    // out, and the preset then fails for leaving that control unset.
    static void collectValue(const char* symbol, void* data, const void* value, uint32_t size, uint32_t type) {
        auto* collector = static_cast<Collector*>(data);
        if (type == collector->floatType && size == sizeof(float)) {
            collector->preset->values[symbol] = *static_cast<const float*>(value);
        }
    }

    LilvWorld* world_ = lilv_world_new();
    const LilvPlugin* plugin_ = nullptr;
    UridMap map_;
};

}  // namespace

TEST_P(BundlePresets, EveryPresetSetsItsControlsInsideTheirDeclaredRanges) {
    const PresetPlugin& plugin = GetParam();
    const std::map<std::string, Range> ranges = controlRanges();
    ASSERT_EQ(ranges.size(), plugin.controls);
    const std::vector<Preset> all = presets();
    ASSERT_GE(all.size(), 5u);
    for (const Preset& preset : all) {
        std::set<std::string> set;
        for (const auto& [symbol, value] : preset.values) {
            set.insert(symbol);
            const auto range = ranges.find(symbol);
            ASSERT_NE(range, ranges.end()) << preset.uri << " sets " << symbol << ", which the plug-in does not have";
            EXPECT_GE(value, range->second.minimum) << preset.uri << " " << symbol;
            EXPECT_LE(value, range->second.maximum) << preset.uri << " " << symbol;
        }
        EXPECT_EQ(set, plugin.presetControls) << preset.uri;
    }
}

TEST_P(BundlePresets, EachIsADistinctSettingWithItsOwnName) {
    std::set<std::string> labels;
    std::set<std::map<std::string, float>> settings;
    for (const Preset& preset : presets()) {
        EXPECT_FALSE(preset.label.empty()) << preset.uri;
        EXPECT_TRUE(labels.insert(preset.label).second) << preset.label << " twice";
        EXPECT_TRUE(settings.insert(preset.values).second) << preset.label << " repeats another preset";
    }
}

// A preset written in a presets file but not declared in the manifest stays
// invisible to a host that lists presets from the manifests alone.
TEST_P(BundlePresets, ManifestDeclaresEveryPresetOfThePresetsFile) {
    const size_t loaded = presets().size();
    EXPECT_EQ(presetsKnownToTheWorld(), loaded);
    EXPECT_EQ(declaredInManifest_, loaded);
}

// What a host loads is the engine's own table, preset for preset and value
// for value, each under the URI its label gives.
TEST_P(BundlePresets, HoldsTheEnginesPresetTable) {
    std::map<std::string, Settings> loaded;
    for (const Preset& preset : presets()) {
        loaded[preset.label] = preset.values;
        std::string fragment = preset.label;
        for (char& c : fragment) c = c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(preset.uri, std::string(GetParam().uri) + "#" + fragment);
    }
    EXPECT_EQ(loaded, GetParam().table);
}

INSTANTIATE_TEST_SUITE_P(Plugins, BundlePresets, testing::ValuesIn(kPlugins),
                         [](const testing::TestParamInfo<PresetPlugin>& info) { return info.param.name; });

// idle_onset: how long after the input stops the plug-in linked into this
// program goes idle, at its defaults and at each of its factory presets, read
// from the built bundle as hosts read them: one second of the idle
// programme's noise (stereo white noise peaking at -12 dBFS) at 48 kHz, then
// silence. Prints one line per setting; the README's table comes from it.
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>

#include "tests/idle/IdleProgramme.h"
#include "tests/idle/ObservedPlugin.h"
#include "tests/support/UridMap.h"

namespace {

constexpr double kLongestSilence = 1200;  // seconds

struct Setting {
    std::string name;
    std::vector<ControlMove> moves;
};

struct Collector {
    const LilvPlugin* plugin;
    LilvWorld* world;
    LV2_URID floatType;
    Setting* setting;
};

void collect(const char* symbol, void* data, const void* value, uint32_t, uint32_t type) {
    auto& c = *static_cast<Collector*>(data);
    if (type != c.floatType) return;
    LilvNode* name = lilv_new_string(c.world, symbol);
    const LilvPort* port = lilv_plugin_get_port_by_symbol(c.plugin, name);
    lilv_node_free(name);
    if (port == nullptr) return;
    c.setting->moves.push_back(
        {"preset", lilv_port_get_index(c.plugin, port), *static_cast<const float*>(value)});
}

std::vector<Setting> presets(LilvWorld* world, const LilvPlugin* plugin, UridMap& map) {
    std::vector<Setting> found;
    LilvNode* presetClass = lilv_new_uri(world, "http://lv2plug.in/ns/ext/presets#Preset");
    LilvNode* label = lilv_new_uri(world, "http://www.w3.org/2000/01/rdf-schema#label");
    LilvNodes* related = lilv_plugin_get_related(plugin, presetClass);
    LILV_FOREACH (nodes, i, related) {
        const LilvNode* node = lilv_nodes_get(related, i);
        lilv_world_load_resource(world, node);
        Setting setting{lilv_node_as_uri(node), {}};
        if (LilvNode* name = lilv_world_get(world, node, label, nullptr)) {
            setting.name = lilv_node_as_string(name);
            lilv_node_free(name);
        }
        LilvState* state = lilv_state_new_from_world(world, static_cast<LV2_URID_Map*>(map.feature()->data), node);
        if (state == nullptr) continue;
        Collector collector{plugin, world, map.map(LV2_ATOM__Float), &setting};
        lilv_state_emit_port_values(state, collect, &collector);
        lilv_state_free(state);
        found.push_back(std::move(setting));
    }
    lilv_nodes_free(related);
    lilv_node_free(label);
    lilv_node_free(presetClass);
    return found;
}

// Seconds from the end of the noise to the first idle block; negative when
// the plug-in never went idle within kLongestSilence.
double idleOnset(const IdleSubject& subject, const Setting& setting) {
    std::vector<Step> programme;
    for (const ControlMove& move : setting.moves) {
        Step set{"set", Step::Kind::Set};
        set.move = move;
        programme.push_back(set);
    }
    Step noise{"noise", Step::Kind::Play};
    noise.signal = Signal::Noise;
    noise.frames = static_cast<uint64_t>(kIdleRate);
    programme.push_back(noise);
    Step silence{"silence", Step::Kind::Play};
    silence.frames = static_cast<uint64_t>(kLongestSilence * kIdleRate);
    programme.push_back(silence);

    HostedInstance host(observedDescriptor(), subject.ports, kIdleRate, kIdleCapacity);
    host.activate();
    uint64_t seen = 0;
    double onset = -1;
    runProgramme(programme, {&host}, [&](const Step& step, uint64_t frame, uint32_t) {
        const uint64_t skipped = idleFramesOf(host.handle());
        if (skipped != seen && onset < 0 && step.name == "silence") onset = static_cast<double>(frame) / kIdleRate;
        seen = skipped;
    });
    return onset;
}

}  // namespace

int main() {
    const IdleSubject subject = observedSubject();
    UridMap map;
    LilvWorld* world = lilv_world_new();
    LilvNode* bundle = lilv_new_file_uri(world, nullptr, DUSKHAVEN_STATIC_BUNDLE);
    lilv_world_load_bundle(world, bundle);
    lilv_node_free(bundle);
    LilvNode* uri = lilv_new_uri(world, observedUri());
    const LilvPlugin* plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), uri);
    lilv_node_free(uri);
    if (plugin == nullptr) {
        std::fprintf(stderr, "idle_onset: %s is not in %s\n", observedUri(), DUSKHAVEN_STATIC_BUNDLE);
        return 1;
    }
    std::vector<std::pair<double, Setting>> onsets;
    onsets.emplace_back(idleOnset(subject, Setting{"(defaults)", {}}), Setting{"(defaults)", {}});
    for (Setting& preset : presets(world, plugin, map)) {
        const double onset = idleOnset(subject, preset);
        onsets.emplace_back(onset, std::move(preset));
    }
    // The presets from the soonest idle on; those that never went idle last.
    const auto key = [](double onset) { return onset < 0 ? 1e300 : onset; };
    const auto soonest = [&](const auto& a, const auto& b) { return key(a.first) < key(b.first); };
    std::stable_sort(onsets.begin() + 1, onsets.end(), soonest);
    std::printf("%s at 48 kHz, after 1 s of noise peaking at -12 dBFS\n%-16s %14s\n", subject.name, "setting",
                "idle after (s)");
    for (const auto& [onset, setting] : onsets) {
        if (onset < 0) {
            std::printf("%-16s %14s\n", setting.name.c_str(), "never");
        } else {
            std::printf("%-16s %14.1f\n", setting.name.c_str(), onset);
        }
    }
    lilv_world_free(world);
    return 0;
}

#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/PresetField.h"
#include "plugin/EngineFactory.h"

// A factory preset as the bundle writes it: its label, its comment, and the
// value of each control it sets, the control named by its label.
struct PresetSetting {
    const char* control;
    float value;
};

struct BundlePreset {
    const char* label;
    const char* comment;
    std::vector<PresetSetting> settings;
};

// A plug-in's factory presets and the bundle's file that holds their values.
struct PluginPresets {
    const PluginIdentity& plugin;
    const char* document;
    std::vector<BundlePreset> presets;
};

// The rows of a preset table, each setting the controls of `fields`.
template <typename Preset, size_t rows, size_t columns>
std::vector<BundlePreset> tabulate(const Preset (&table)[rows], const PresetField<Preset> (&fields)[columns]) {
    std::vector<BundlePreset> presets;
    for (const Preset& row : table) {
        BundlePreset preset{row.label, row.comment, {}};
        for (const PresetField<Preset>& field : fields) preset.settings.push_back({field.control, row.*field.value});
        presets.push_back(preset);
    }
    return presets;
}

// The fragment of a preset's URI after the plug-in's: its label in lower
// case, every byte but an ASCII letter or digit as "-" ("Small Room" gives
// "small-room").
std::string presetFragment(const char* label);

// `value` as a Turtle decimal with the fewest places that read back as it,
// always with a point, so that hosts take it as the float a control port
// holds, not as an integer ("30.0", "0.41", "0.00001").
std::string turtleNumber(float value);

// Empty when the presets can be written as they are; otherwise what stands
// in the way: a preset without a label or a comment, two with the same
// fragment, a control set twice or a value that is not finite.
std::string presetsFault(const PluginPresets& presets);

// The document that holds the presets' values: for each, its label, comment
// and port values.
void writePresetDocument(FILE* out, const PluginPresets& presets);

// The prefixes that writeManifestEntries uses.
void writeManifestPrefixes(FILE* out);

// What the manifest says of the presets, so that hosts find them without
// reading their document first, as LV2 discovery requires: the plug-in's
// link to the document, and each preset with the plug-in it applies to.
void writeManifestEntries(FILE* out, const PluginPresets& presets);

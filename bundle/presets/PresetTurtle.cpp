/*
 * Turns a plug-in's preset table into Turtle text: a document with the values, and manifest
 * entries that point to it. A preset's URI is built the same way in both, from the plug-in's URI
 * and presetFragment, so the two describe one resource. The writers check nothing themselves, so
 * presetsFault must have returned an empty string first. They also leave stream errors to the
 * caller, who finds them with ferror.
 */
#include "bundle/presets/PresetTurtle.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>

#include "manifest/PortSymbol.h"
#include "manifest/TurtleString.h"

namespace {

const char kPrefixes[] =
    "@prefix lv2:  <http://lv2plug.in/ns/lv2core#> .\n"
    "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
    "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n";

std::string symbolOf(const char* label) {
    // portSymbol writes straight into the string, which has one byte per label byte plus the
    // terminator, so a symbol must not be longer than its label.
    std::string symbol(std::strlen(label), '\0');
    portSymbol(label, symbol.data());
    return symbol;
}

void writeString(FILE* out, const char* text) {
    std::fputc('"', out);
    writeTurtleString(out, text);
    std::fputc('"', out);
}

}  // namespace

std::string presetFragment(const char* label) {
    std::string fragment;
    for (const char* c = label; *c != '\0'; ++c) {
        const bool letter = (*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9');
        const bool capital = *c >= 'A' && *c <= 'Z';
        // Works byte by byte, so a two-byte UTF-8 character gives two dashes.
        fragment += letter ? *c : capital ? static_cast<char>(*c - 'A' + 'a') : '-';
    }
    return fragment;
}

// The program never sets a locale, so numbers are written as in "C". The
// fewest significant digits that read back as the value give the places.
std::string turtleNumber(float value) {
    char text[128];
    int digits = 1;
    // Tries 1 to 8 significant digits; if none reads back, digits ends at 9, which is enough for
    // every float.
    for (; digits < 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
    // The value must be finite: "inf" and "nan" contain no 'e' to find.
    const int exponent = std::atoi(std::strchr(text, 'e') + 1);
    // 0.41 prints as "4.1e-01", so digits 2 and exponent -1 give 2 places; 30 prints as "3e+01",
    // where 1 - 1 - 1 is raised to 0 places.
    std::snprintf(text, sizeof text, "%.*f", std::max(digits - 1 - exponent, 0), static_cast<double>(value));
    std::string number = text;
    if (number.find('.') == std::string::npos) number += ".0";
    return number;
}

std::string presetsFault(const PluginPresets& presets) {
    std::set<std::string> fragments;
    for (const BundlePreset& preset : presets.presets) {
        if (preset.label == nullptr || preset.label[0] == '\0') {
            return std::string(presets.plugin.uri) + " has a preset without a label";
        }
        const std::string name = std::string(presets.plugin.uri) + " preset \"" + preset.label + "\"";
        if (preset.comment == nullptr) return name + " has no comment";
        // Different labels can collide: "Room 1" and "room-1" both give "room-1".
        if (!fragments.insert(presetFragment(preset.label)).second) {
            return name + " has the URI of an earlier one, #" + presetFragment(preset.label);
        }
        std::set<std::string> symbols;
        for (const PresetSetting& setting : preset.settings) {
            // Compares symbols, not labels, because the document names the port by symbol.
            if (!symbols.insert(symbolOf(setting.control)).second) return name + " sets " + setting.control + " twice";
            if (!std::isfinite(setting.value)) return name + " sets " + setting.control + " to a value that is not finite";
        }
    }
    return "";
}

void writePresetDocument(FILE* out, const PluginPresets& presets) {
    std::fprintf(out, "# %s's factory presets, written by the build from the plug-in's preset table.\n",
                 presets.plugin.name);
    std::fputs(kPrefixes, out);
    for (const BundlePreset& preset : presets.presets) {
        std::fprintf(out, "\n<%s#%s>\n", presets.plugin.uri, presetFragment(preset.label).c_str());
        std::fputs("    a pset:Preset ;\n", out);
        std::fprintf(out, "    lv2:appliesTo <%s> ;\n", presets.plugin.uri);
        std::fputs("    rdfs:label ", out);
        writeString(out, preset.label);
        std::fputs(" ;\n    rdfs:comment ", out);
        writeString(out, preset.comment);
        std::fputs(" ;\n", out);
        // The first setting opens the lv2:port list and later ones continue it after a comma.
        // Without settings the statement ends in "; .", which Turtle allows.
        const char* separator = "    lv2:port";
        for (const PresetSetting& setting : preset.settings) {
            std::fprintf(out, "%s [ lv2:symbol \"%s\" ; pset:value %s ]", separator, symbolOf(setting.control).c_str(),
                         turtleNumber(setting.value).c_str());
            separator = " ,\n            ";
        }
        std::fputs(" .\n", out);
    }
}

void writeManifestPrefixes(FILE* out) { std::fputs(kPrefixes, out); }

void writeManifestEntries(FILE* out, const PluginPresets& presets) {
    std::fprintf(out, "\n# %s's factory presets; their values are in %s.\n", presets.plugin.name, presets.document);
    // The document's name is a relative reference, so the file must lie beside the manifest.
    std::fprintf(out, "<%s>\n    rdfs:seeAlso <%s> .\n", presets.plugin.uri, presets.document);
    for (const BundlePreset& preset : presets.presets) {
        std::fprintf(out, "\n<%s#%s>\n", presets.plugin.uri, presetFragment(preset.label).c_str());
        std::fputs("    a pset:Preset ;\n", out);
        std::fprintf(out, "    lv2:appliesTo <%s> ;\n", presets.plugin.uri);
        std::fprintf(out, "    rdfs:seeAlso <%s> .\n", presets.document);
    }
}

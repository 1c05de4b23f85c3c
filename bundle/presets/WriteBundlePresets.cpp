// Writes the bundle's factory presets from each plug-in's C++ preset table:
// BUNDLE/manifest.ttl, the plug-ins' hand-written entries followed by those
// that declare the presets, and each plug-in's preset document beside it.
// Built for the build machine, also in a cross build: the tables and the
// port symbols made from the controls' labels are the same on every target.
//
//   write_bundle_presets PLUGIN_ENTRIES BUNDLE
#include <cstdio>
#include <string>
#include <vector>

#include "bundle/presets/PresetTurtle.h"
#include "engine/DuskhavenPresets.h"
#include "hall/HallPresets.h"
#include "mix/MixPresets.h"
#include "plugin/DuskhavenIdentity.h"
#include "plugin/DuskhavenHallIdentity.h"
#include "plugin/DuskhavenMixIdentity.h"

namespace {

// Every plug-in of the bundle that has factory presets, one entry each.
std::vector<PluginPresets> bundlePresets() {
    return {
        {kDuskhavenIdentity, "presets.ttl", tabulate(kDuskhavenPresets, kDuskhavenPresetFields)},
        {kDuskhavenMixIdentity, "mix-presets.ttl", tabulate(kMixPresets, kMixPresetFields)},
        {kDuskhavenHallIdentity, "hall-presets.ttl", tabulate(kHallPresets, kHallPresetFields)},
    };
}

bool copyFile(const char* from, FILE* out) {
    FILE* in = std::fopen(from, "rb");
    if (in == nullptr) {
        std::perror(from);
        return false;
    }
    char buffer[4096];
    size_t length = 0;
    while ((length = std::fread(buffer, 1, sizeof buffer, in)) > 0) std::fwrite(buffer, 1, length, out);
    const bool read = !std::ferror(in);
    if (!read) std::perror(from);
    std::fclose(in);
    return read;
}

// Opens `path` for writing, lets `write` fill it and closes it; false, with
// the reason on stderr, when any of it failed.
template <typename Write>
bool writeFile(const std::string& path, Write write) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        std::perror(path.c_str());
        return false;
    }
    bool written = write(out);
    written = !std::ferror(out) && written;
    if (std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "write_bundle_presets: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: write_bundle_presets PLUGIN_ENTRIES BUNDLE\n");
        return 2;
    }
    const std::vector<PluginPresets> bundle = bundlePresets();
    for (const PluginPresets& presets : bundle) {
        const std::string fault = presetsFault(presets);
        if (!fault.empty()) {
            std::fprintf(stderr, "write_bundle_presets: %s\n", fault.c_str());
            return 1;
        }
    }
    const std::string directory = std::string(argv[2]) + "/";
    std::vector<std::string> written;
    bool ok = writeFile(directory + "manifest.ttl", [&](FILE* out) {
        if (!copyFile(argv[1], out)) return false;
        std::fputs("\n# Written by the build from each plug-in's preset table.\n", out);
        writeManifestPrefixes(out);
        for (const PluginPresets& presets : bundle) writeManifestEntries(out, presets);
        return true;
    });
    written.push_back(directory + "manifest.ttl");
    for (const PluginPresets& presets : bundle) {
        if (!ok) break;
        written.push_back(directory + presets.document);
        ok = writeFile(written.back(), [&](FILE* out) {
            writePresetDocument(out, presets);
            return true;
        });
    }
    if (ok) return 0;
    for (const std::string& path : written) std::remove(path.c_str());
    return 1;
}

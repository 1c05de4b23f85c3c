#include <cstdio>
#include <new>

#include <lv2/core/lv2.h>
#include <lv2/dynmanifest/dynmanifest.h>

#include "manifest/DescriptionWriter.h"
#include "plugin/EngineFactory.h"
#include "plugin/PluginInstance.h"

// A manifest handle is an instance without a host: a real engine and registry,
// so the description has the ports and numbers that a live instance has.
// All four are called from a non-audio thread, one thread per handle.

LV2_SYMBOL_EXPORT int lv2_dyn_manifest_open(LV2_Dyn_Manifest_Handle* handle, const LV2_Feature* const*) {
    PluginInstance* instance = new (std::nothrow) PluginInstance();
    if (instance == nullptr || !buildEngineAndRegistry(*instance, 48000) || !buildPortElements(*instance)) {
        releasePluginInstance(instance);
        return 1;
    }
    *handle = instance;
    return 0;
}

namespace {

// What was written is only known to have arrived once the stream is flushed
// without an error. The stream stays open: it is the host's.
bool reachedStream(FILE* fp) { return std::fflush(fp) == 0 && std::ferror(fp) == 0; }

}  // namespace

LV2_SYMBOL_EXPORT int lv2_dyn_manifest_get_subjects(LV2_Dyn_Manifest_Handle, FILE* fp) {
    std::fprintf(fp,
                 "@prefix lv2:  <" LV2_CORE_PREFIX "> .\n"
                 "<%s> a lv2:Plugin .\n",
                 pluginIdentity().uri);
    return reachedStream(fp) ? 0 : 1;
}

LV2_SYMBOL_EXPORT int lv2_dyn_manifest_get_data(LV2_Dyn_Manifest_Handle handle, FILE* fp, const char*) {
    const bool written = writeDescription(*static_cast<const PluginInstance*>(handle), fp);
    return written && reachedStream(fp) ? 0 : 1;
}

LV2_SYMBOL_EXPORT void lv2_dyn_manifest_close(LV2_Dyn_Manifest_Handle handle) {
    releasePluginInstance(static_cast<PluginInstance*>(handle));
}

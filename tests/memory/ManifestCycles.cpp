// A host that opens, queries and closes dynamic-manifest handles again and
// again, as a plug-in scanner does; run under valgrind, nothing may stay
// allocated and no access may be invalid.
#include <cstdio>

#include <lv2/dynmanifest/dynmanifest.h>

#include "tests/support/HostModule.h"

int main() {
    HostModule module;
    auto open = module.function<int (*)(LV2_Dyn_Manifest_Handle*, const LV2_Feature* const*)>("lv2_dyn_manifest_open");
    auto subjects = module.function<int (*)(LV2_Dyn_Manifest_Handle, FILE*)>("lv2_dyn_manifest_get_subjects");
    auto data = module.function<int (*)(LV2_Dyn_Manifest_Handle, FILE*, const char*)>("lv2_dyn_manifest_get_data");
    auto close = module.function<void (*)(LV2_Dyn_Manifest_Handle)>("lv2_dyn_manifest_close");
    FILE* sink = std::fopen("/dev/null", "w");
    if (sink == nullptr) return 2;
    const LV2_Feature* const features[] = {nullptr};
    for (int cycle = 0; cycle < 100; ++cycle) {
        LV2_Dyn_Manifest_Handle handle = nullptr;
        if (open(&handle, features) != 0) return 1;
        subjects(handle, sink);
        for (int call = 0; call < 3; ++call) data(handle, sink, DUSKHAVEN_PLUGIN_URI_FOR_TESTS);
        close(handle);
    }
    std::fclose(sink);
    return 0;
}

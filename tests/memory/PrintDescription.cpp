// Prints the description that a built module writes through its dynamic
// manifest, as a host that supports the extension would receive it.
#include <cstdio>

#include <lv2/dynmanifest/dynmanifest.h>

#include "tests/support/HostModule.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s MODULE\n", argv[0]);
        return 2;
    }
    HostModule module(argv[1]);
    auto open = module.function<int (*)(LV2_Dyn_Manifest_Handle*, const LV2_Feature* const*)>("lv2_dyn_manifest_open");
    auto data = module.function<int (*)(LV2_Dyn_Manifest_Handle, FILE*, const char*)>("lv2_dyn_manifest_get_data");
    auto close = module.function<void (*)(LV2_Dyn_Manifest_Handle)>("lv2_dyn_manifest_close");
    const LV2_Feature* const features[] = {nullptr};
    LV2_Dyn_Manifest_Handle handle = nullptr;
    if (open(&handle, features) != 0) return 1;
    const int result = data(handle, stdout, "");
    close(handle);
    return result;
}

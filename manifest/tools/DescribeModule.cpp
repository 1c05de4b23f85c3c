// Loads a built plug-in module as a host does and writes what its own dynamic
// manifest says: the description document ("data", the default) or the
// subjects text ("subjects"). The build runs it once per module of the bundle
// to write that module's description (Duskhaven.ttl, DuskhavenMix.ttl, ...)
// into the static bundle, so no description can drift from the code; the
// validation tests read both answers through it.
//
//   describe_module MODULE OUTPUT [data|subjects]
#include <dlfcn.h>

#include <cstdio>
#include <cstring>

#include <lv2/core/lv2.h>
#include <lv2/dynmanifest/dynmanifest.h>

namespace {

using OpenFunction = int (*)(LV2_Dyn_Manifest_Handle*, const LV2_Feature* const*);
using SubjectsFunction = int (*)(LV2_Dyn_Manifest_Handle, FILE*);
using DataFunction = int (*)(LV2_Dyn_Manifest_Handle, FILE*, const char*);
using CloseFunction = void (*)(LV2_Dyn_Manifest_Handle);

template <typename Function>
Function entry(void* library, const char* name) {
    return reinterpret_cast<Function>(dlsym(library, name));
}

// Opens a manifest handle, writes one answer to `out` and closes the handle;
// 0 on success.
int describe(void* library, bool subjects, FILE* out) {
    auto open = entry<OpenFunction>(library, "lv2_dyn_manifest_open");
    auto getSubjects = entry<SubjectsFunction>(library, "lv2_dyn_manifest_get_subjects");
    auto getData = entry<DataFunction>(library, "lv2_dyn_manifest_get_data");
    auto close = entry<CloseFunction>(library, "lv2_dyn_manifest_close");
    if (open == nullptr || getSubjects == nullptr || getData == nullptr || close == nullptr) {
        std::fprintf(stderr, "describe_module: the module lacks a dynamic-manifest entry point\n");
        return 1;
    }
    const LV2_Feature* noFeatures[] = {nullptr};
    LV2_Dyn_Manifest_Handle handle = nullptr;
    if (open(&handle, noFeatures) != 0) {
        std::fprintf(stderr, "describe_module: lv2_dyn_manifest_open failed\n");
        return 1;
    }
    const int result = subjects ? getSubjects(handle, out) : getData(handle, out, "");
    close(handle);
    if (result != 0) std::fprintf(stderr, "describe_module: the module reported failure\n");
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    const bool subjects = argc == 4 && std::strcmp(argv[3], "subjects") == 0;
    if (argc < 3 || argc > 4 || (argc == 4 && !subjects && std::strcmp(argv[3], "data") != 0)) {
        std::fprintf(stderr, "usage: describe_module MODULE OUTPUT [data|subjects]\n");
        return 2;
    }
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        std::fprintf(stderr, "describe_module: %s\n", dlerror());
        return 1;
    }
    FILE* out = std::fopen(argv[2], "wb");
    if (out == nullptr) {
        std::perror(argv[2]);
        dlclose(library);
        return 1;
    }
    int result = describe(library, subjects, out);
    if (std::fclose(out) != 0) {
        std::perror(argv[2]);
        result = 1;
    }
    dlclose(library);
    if (result != 0) std::remove(argv[2]);
    return result;
}

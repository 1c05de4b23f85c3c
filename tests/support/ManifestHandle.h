#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include <lv2/core/lv2.h>
#include <lv2/dynmanifest/dynmanifest.h>

// The four dynamic-manifest entry points as a host resolves them: from a
// dlopened module, or (in tests linked around the scripted engine) the linked
// functions themselves.
struct DynManifestApi {
    int (*open)(LV2_Dyn_Manifest_Handle*, const LV2_Feature* const*);
    int (*getSubjects)(LV2_Dyn_Manifest_Handle, FILE*);
    int (*getData)(LV2_Dyn_Manifest_Handle, FILE*, const char*);
    void (*close)(LV2_Dyn_Manifest_Handle);
};

class HostModule;
DynManifestApi dynManifestApiOf(const HostModule& module);

// One open manifest handle; each query returns what the library wrote to the
// stream and stores the call's result in lastResult.
class ManifestHandle {
public:
    explicit ManifestHandle(const DynManifestApi& api);
    ~ManifestHandle();
    ManifestHandle(const ManifestHandle&) = delete;
    ManifestHandle& operator=(const ManifestHandle&) = delete;

    std::string data(const char* uri);
    std::string subjects();
    int lastResult = 0;

private:
    DynManifestApi api_;
    LV2_Dyn_Manifest_Handle handle_ = nullptr;
};

// What `write` writes to a memory stream.
template <typename Write>
std::string writtenText(Write write) {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* stream = open_memstream(&buffer, &size);
    if (stream == nullptr) return "<open_memstream failed>";
    write(stream);
    std::fclose(stream);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

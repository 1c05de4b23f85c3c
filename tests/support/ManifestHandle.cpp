/*
 * Resolves the dynamic-manifest entry points of a module and holds one handle opened through them.
 * Both queries lend the library a memory stream through writtenText and return its text, leaving
 * the call's status in lastResult.
 */
#include "tests/support/ManifestHandle.h"

#include <cstdlib>
#include <stdexcept>

#include "tests/support/HostModule.h"

DynManifestApi dynManifestApiOf(const HostModule& module) {
    DynManifestApi api{
        module.function<decltype(DynManifestApi::open)>("lv2_dyn_manifest_open"),
        module.function<decltype(DynManifestApi::getSubjects)>("lv2_dyn_manifest_get_subjects"),
        module.function<decltype(DynManifestApi::getData)>("lv2_dyn_manifest_get_data"),
        module.function<decltype(DynManifestApi::close)>("lv2_dyn_manifest_close"),
    };
    // One missing symbol rejects the whole table, so callers need no null checks of their own.
    if (api.open == nullptr || api.getSubjects == nullptr || api.getData == nullptr || api.close == nullptr) {
        throw std::runtime_error("the module lacks a dynamic-manifest entry point");
    }
    return api;
}

ManifestHandle::ManifestHandle(const DynManifestApi& api) : api_(api) {
    const LV2_Feature* noFeatures[] = {nullptr};
    // When open fails the throw keeps the destructor from running, so close is called only for a
    // handle that was opened.
    if (api_.open(&handle_, noFeatures) != 0) throw std::runtime_error("lv2_dyn_manifest_open failed");
}

ManifestHandle::~ManifestHandle() { api_.close(handle_); }

std::string ManifestHandle::data(const char* uri) {
    return writtenText([&](FILE* stream) { lastResult = api_.getData(handle_, stream, uri); });
}

std::string ManifestHandle::subjects() {
    return writtenText([&](FILE* stream) { lastResult = api_.getSubjects(handle_, stream); });
}

/*
 * Loads a plug-in library, instantiates its first descriptor with a URID map and wires its ports
 * to buffers the object owns. The plug-in keeps the addresses it is given, so the controls and
 * buffers must not be resized once connected.
 */
#include "bench/ModuleInstance.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>
#include <utility>

#include <lv2/urid/urid.h>

namespace {

// The URID map the plug-ins require; they map a handful of URIs at
// instantiation, never in run.
LV2_URID mapUri(LV2_URID_Map_Handle handle, const char* uri) {
    auto& uris = *static_cast<std::vector<std::string>*>(handle);
    // An id is the position plus one: the first URI gets 1, and 0, which LV2 reserves for failure,
    // is not returned.
    for (size_t k = 0; k < uris.size(); ++k) {
        if (uris[k] == uri) return static_cast<LV2_URID>(k + 1);
    }
    uris.emplace_back(uri);
    return static_cast<LV2_URID>(uris.size());
}

}  // namespace

ModuleInstance::ModuleInstance(const char* path, std::vector<float> controls, uint32_t capacity, double sampleRate)
    : map_{&uris_, mapUri}, library_(dlopen(path, RTLD_NOW | RTLD_LOCAL)), controls_(std::move(controls)) {
    if (library_ == nullptr) throw std::runtime_error(std::string("dlopen: ") + dlerror());
    const auto entry = reinterpret_cast<LV2_Descriptor_Function>(dlsym(library_, "lv2_descriptor"));
    descriptor_ = entry == nullptr ? nullptr : entry(0);
    const LV2_Feature mapFeature{LV2_URID__map, &map_};
    const LV2_Feature* const features[] = {&mapFeature, nullptr};
    handle_ = descriptor_ == nullptr ? nullptr : descriptor_->instantiate(descriptor_, sampleRate, "", features);
    if (handle_ == nullptr) {
        // The destructor does not run when a constructor throws, so the library is closed here.
        dlclose(library_);
        throw std::runtime_error(std::string(path) + " did not instantiate");
    }
    // With three controls, the inputs get ports 3 and 4 and the outputs 5 and 6.
    uint32_t port = 0;
    for (float& value : controls_) descriptor_->connect_port(handle_, port++, &value);
    for (auto* buffers : {&inputs_, &outputs_}) {
        for (std::vector<float>& buffer : *buffers) {
            buffer.assign(capacity, 0.0f);
            descriptor_->connect_port(handle_, port++, buffer.data());
        }
    }
    descriptor_->activate(handle_);
}

ModuleInstance::~ModuleInstance() {
    // cleanup is code inside the library, so it must run before dlclose.
    descriptor_->cleanup(handle_);
    dlclose(library_);
}

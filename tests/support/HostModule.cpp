/*
 * Opens a module, looks up its symbols and closes it with the object.
 */
#include "tests/support/HostModule.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

// RTLD_NOW makes an unresolved function fail here rather than at its first call; RTLD_LOCAL keeps
// the module's symbols out of other libraries' lookups.
HostModule::HostModule(const char* path) : library_(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {
    if (library_ == nullptr) throw std::runtime_error(std::string("dlopen: ") + dlerror());
}

HostModule::~HostModule() { dlclose(library_); }

void* HostModule::symbol(const char* name) const { return dlsym(library_, name); }

const LV2_Descriptor* HostModule::descriptor() const {
    auto entry = function<LV2_Descriptor_Function>("lv2_descriptor");
    return entry == nullptr ? nullptr : entry(0);
}

#pragma once

#include <cstdint>

#include <lv2/core/lv2.h>

// A built plug-in module loaded as a host loads it: dlopen, then the exported
// symbols. Each test gets the library freshly counted; the module stays mapped
// while any HostModule for it lives.
class HostModule {
public:
    explicit HostModule(const char* path = DUSKHAVEN_MODULE_PATH);
    ~HostModule();
    HostModule(const HostModule&) = delete;
    HostModule& operator=(const HostModule&) = delete;

    void* symbol(const char* name) const;
    template <typename Function>
    Function function(const char* name) const {
        return reinterpret_cast<Function>(symbol(name));
    }
    const LV2_Descriptor* descriptor() const;

private:
    void* library_;
};

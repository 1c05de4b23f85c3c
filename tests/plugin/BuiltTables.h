#pragma once

#include <cstdint>
#include <vector>

#include "plugin/PluginInstance.h"

// The engine, the registry and the control tables that instantiate builds,
// built in this process by the plug-in layer's own functions around the engine
// the test executable links: for tests of the tables themselves, which no
// host can see.
class BuiltTables {
public:
    explicit BuiltTables(int32_t rate = 48000)
        : instance_(new PluginInstance()),
          built_(buildEngineAndRegistry(*instance_, rate) && buildControlTables(*instance_)) {}
    ~BuiltTables() { releasePluginInstance(instance_); }
    BuiltTables(const BuiltTables&) = delete;
    BuiltTables& operator=(const BuiltTables&) = delete;

    // False when memory ran out or the registry dropped a control.
    bool built() const { return built_; }
    const PluginInstance& operator*() const { return *instance_; }
    const PluginInstance* operator->() const { return instance_; }

private:
    PluginInstance* instance_;
    bool built_;
};

template <typename T>
std::vector<T> table(const T* entries, int count) {
    return std::vector<T>(entries, entries + count);
}

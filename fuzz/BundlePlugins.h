#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <lv2/core/lv2.h>

// A control port as a host learns it from the bundle's description.
struct ControlPort {
    uint32_t index;
    std::string symbol;
    float minimum, maximum, fallback;  // fallback: the declared default
    bool toggled;
};

// A plug-in of the bundle, its module loaded as a host loads it: the library
// the description names, opened with dlopen, and the descriptor of the
// plug-in's URI from its lv2_descriptor.
struct BundlePlugin {
    std::string module;  // the library's file name without ".so"
    std::string uri;
    const LV2_Descriptor* descriptor;
    uint32_t portCount;
    std::vector<ControlPort> inputControls;
    std::vector<uint32_t> outputControls;
    std::vector<uint32_t> audioInputs;
    std::vector<uint32_t> audioOutputs;

    // The input control of `symbol`, by position in inputControls; aborts
    // when the plug-in has none, since a renamed port must be followed here.
    size_t control(const char* symbol) const;
};

// Every plug-in of the bundle in `directory` (with its trailing slash),
// ordered by module and URI, so that an input means the same on every run.
// Aborts, saying why, on anything a host could not load and on a port of a
// kind that is not driven here.
std::vector<BundlePlugin> loadBundlePlugins(const char* directory);

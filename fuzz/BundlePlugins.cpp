/*
 * Turns an LV2 bundle into a sorted list of loaded plug-ins with their ports sorted by role.
 * loadBundlePlugins() lets lilv read the bundle, describe() takes one plug-in's library,
 * descriptor and port ranges, and addPort() files each port by direction and kind. Whatever does
 * not fit goes to giveUp(), which ends the process, so a list that is returned is complete. The
 * lilv world and the opened libraries are kept, while the nodes made for the queries are freed
 * before the return.
 */
#include "fuzz/BundlePlugins.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include <lilv/lilv.h>

namespace {

// Being noreturn, it can end a function that must return a value, as in openDescriptor() and
// control(). The abort makes a broken bundle stop the run instead of leaving it with fewer
// plug-ins.
[[noreturn]] void giveUp(const std::string& what) {
    std::fprintf(stderr, "fuzz_plugins: %s\n", what.c_str());
    std::abort();
}

// Cuts at the last ".so" after the last slash: "/a/mix.so" gives "mix", and a name without ".so"
// stays whole.
std::string fileStem(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind(".so");
    return dot == std::string::npos ? name : name.substr(0, dot);
}

using DescriptorFunction = const LV2_Descriptor* (*)(uint32_t);

// The library stays open for the process's life, as the fuzzer's coverage of
// it must.
const LV2_Descriptor* openDescriptor(const std::string& library, const std::string& uri) {
    // RTLD_NOW resolves the library's functions here, so a missing one fails the load and not some
    // later call. RTLD_LOCAL keeps its symbols from serving libraries opened after it.
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) giveUp(std::string("cannot load ") + library + ": " + dlerror());
    auto entry = reinterpret_cast<DescriptorFunction>(dlsym(handle, "lv2_descriptor"));
    if (entry == nullptr) giveUp(library + " exports no lv2_descriptor");
    // LV2 ends the list with a null descriptor, which ends this loop too; the index in the library
    // need not match the order in the description.
    for (uint32_t i = 0; const LV2_Descriptor* descriptor = entry(i); ++i) {
        if (descriptor->URI != nullptr && uri == descriptor->URI) return descriptor;
    }
    giveUp(library + " has no descriptor for " + uri);
}

// The nodes that ports are tested against. loadBundlePlugins() makes them once and frees them;
// describe() and addPort() only borrow them.
struct PortClasses {
    LilvNode *input, *output, *audio, *control, *toggled;
};

void addPort(BundlePlugin& plugin, const LilvPlugin* description, uint32_t index, const PortClasses& classes,
             const float* minimum, const float* maximum, const float* fallback) {
    const LilvPort* port = lilv_plugin_get_port_by_index(description, index);
    const bool input = lilv_port_is_a(description, port, classes.input);
    const bool output = lilv_port_is_a(description, port, classes.output);
    const std::string symbol = lilv_node_as_string(lilv_port_get_symbol(description, port));
    // A port must have exactly one direction; one declared as both or neither falls through to
    // giveUp().
    if (lilv_port_is_a(description, port, classes.audio) && input != output) {
        (input ? plugin.audioInputs : plugin.audioOutputs).push_back(index);
    } else if (lilv_port_is_a(description, port, classes.control) && output && !input) {
        plugin.outputControls.push_back(index);
    } else if (lilv_port_is_a(description, port, classes.control) && input && !output) {
        // A range the description leaves open reads as NaN: 0 to 1 then.
        const float low = std::isnan(minimum[index]) ? 0.0f : minimum[index];
        const float high = std::isnan(maximum[index]) ? 1.0f : maximum[index];
        // The default falls back on the lower bound already settled above: with only a maximum of
        // 10 declared, the port gets 0 to 10 and starts at 0.
        const float start = std::isnan(fallback[index]) ? low : fallback[index];
        plugin.inputControls.push_back(
            {index, symbol, low, high, start, lilv_port_has_property(description, port, classes.toggled)});
    } else {
        giveUp(plugin.uri + ": port " + symbol + " is of a kind this fuzzer does not drive");
    }
}

BundlePlugin describe(const LilvPlugin* description, const PortClasses& classes) {
    BundlePlugin plugin{};
    plugin.uri = lilv_node_as_uri(lilv_plugin_get_uri(description));
    // lilv allocates this path for the caller, so it is freed with lilv_free(), once the module
    // name and the descriptor have been taken from it.
    char* library = lilv_file_uri_parse(lilv_node_as_uri(lilv_plugin_get_library_uri(description)), nullptr);
    if (library == nullptr) giveUp(plugin.uri + ": its library is no local file");
    plugin.module = fileStem(library);
    plugin.descriptor = openDescriptor(library, plugin.uri);
    lilv_free(library);
    plugin.portCount = lilv_plugin_get_num_ports(description);
    // lilv writes one float per port into each array, whatever the port's kind, so they are sized
    // by the port count and indexed by port index.
    std::vector<float> minimum(plugin.portCount), maximum(plugin.portCount), fallback(plugin.portCount);
    lilv_plugin_get_port_ranges_float(description, minimum.data(), maximum.data(), fallback.data());
    for (uint32_t index = 0; index < plugin.portCount; ++index) {
        addPort(plugin, description, index, classes, minimum.data(), maximum.data(), fallback.data());
    }
    return plugin;
}

}  // namespace

// The result indexes inputControls; the LV2 port number is that entry's `index`.
size_t BundlePlugin::control(const char* symbol) const {
    for (size_t k = 0; k < inputControls.size(); ++k) {
        if (inputControls[k].symbol == symbol) return k;
    }
    giveUp(uri + " has no input control " + symbol);
}

std::vector<BundlePlugin> loadBundlePlugins(const char* directory) {
    // The world lives on, reachable, as the strings and nodes read from it do.
    static LilvWorld* const world = lilv_world_new();
    LilvNode* bundle = lilv_new_file_uri(world, nullptr, directory);
    lilv_world_load_bundle(world, bundle);
    const PortClasses classes{
        lilv_new_uri(world, LV2_CORE__InputPort), lilv_new_uri(world, LV2_CORE__OutputPort),
        lilv_new_uri(world, LV2_CORE__AudioPort), lilv_new_uri(world, LV2_CORE__ControlPort),
        lilv_new_uri(world, LV2_CORE__toggled)};
    std::vector<BundlePlugin> plugins;
    const LilvPlugins* all = lilv_world_get_all_plugins(world);
    // The first argument is the name of lilv's collection type, which the macro pastes into its
    // function names; it is not the vector above.
    LILV_FOREACH (plugins, it, all) {
        const LilvPlugin* description = lilv_plugins_get(all, it);
        // Compares whole URIs, which is why `directory` needs its trailing slash.
        if (!lilv_node_equals(lilv_plugin_get_bundle_uri(description), bundle)) continue;
        plugins.push_back(describe(description, classes));
    }
    // Nothing in the list refers to these nodes: the strings were copied and the descriptors
    // belong to the libraries.
    for (LilvNode* node : {classes.input, classes.output, classes.audio, classes.control, classes.toggled, bundle}) {
        lilv_node_free(node);
    }
    if (plugins.empty()) giveUp(std::string("no plug-in in ") + directory);
    std::sort(plugins.begin(), plugins.end(), [](const BundlePlugin& a, const BundlePlugin& b) {
        return a.module != b.module ? a.module < b.module : a.uri < b.uri;
    });
    return plugins;
}

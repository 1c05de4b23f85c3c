#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include <lv2/midi/midi.h>
#include <lv2/urid/urid.h>

#include "engine/dsp.h"
#include "plugin/Callbacks.h"
#include "plugin/EngineFactory.h"
#include "plugin/PluginInstance.h"
#include "registry/LV2UI.h"
#include "registry/MidiBinding.h"

namespace {

// 2^31: the first rate whose truncation no longer fits a 32-bit signed integer.
constexpr double kRateLimit = 2147483648.0;

template <typename T>
bool allocateTable(T*& table, int32_t count) {
    table = static_cast<T*>(std::calloc(static_cast<size_t>(count), sizeof(T)));
    return table != nullptr || count == 0;
}

// glibc's realloc(p, 0) frees p and returns null, so an empty table is freed
// here explicitly; a failed shrink keeps the larger block, which stays valid.
void shrinkTable(int32_t*& table, int32_t count) {
    if (count == 0) {
        std::free(table);
        table = nullptr;
    } else if (void* shrunk = std::realloc(table, sizeof(int32_t) * static_cast<size_t>(count))) {
        table = static_cast<int32_t*>(shrunk);
    }
}

// Whether the host offers a usable urid:map. Every usable occurrence is
// mapped; the last one stays. A feature without a URI is no feature, and a map
// without data or without a map function cannot be called: neither counts.
bool findUridMap(PluginInstance& instance, const LV2_Feature* const* features) {
    if (features == nullptr) return false;
    bool found = false;
    for (const LV2_Feature* const* feature = features; *feature != nullptr; ++feature) {
        if ((*feature)->URI == nullptr || std::strcmp((*feature)->URI, LV2_URID__map) != 0) continue;
        const auto* map = static_cast<const LV2_URID_Map*>((*feature)->data);
        if (map == nullptr || map->map == nullptr) continue;
        instance.midiEventUrid = map->map(map->handle, LV2_MIDI__MidiEvent);
        found = true;
    }
    return found;
}

// Binds every "midi" = "ctrl N" pair of element j to input position ic. The
// first element to claim a controller keeps it. False when memory runs out.
bool bindControllers(PluginInstance& instance, int32_t j, int32_t ic) {
    const MetaList* meta = instance.registry->metaOf(j);
    if (meta == nullptr) return true;
    try {
        for (const MetaPair& pair : *meta) {
            unsigned controller = 0;
            if (std::strcmp(pair.key, "midi") != 0 || !midiController(pair.value, controller)) continue;
            instance.ccMap.emplace(static_cast<uint8_t>(controller), ic);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

}  // namespace

bool buildControlTables(PluginInstance& instance) {
    const LV2UI& registry = *instance.registry;
    const int32_t ports = registry.portCount;
    if (!buildPortElements(instance) || !allocateTable(instance.inputControls, ports) ||
        !allocateTable(instance.outputControls, ports) || !allocateTable(instance.portBuffers, ports) ||
        !allocateTable(instance.portValues, ports)) {
        return false;
    }
    int32_t ic = 0;
    int32_t oc = 0;
    for (int32_t j = 0; j < registry.elementCount; ++j) {
        const ControlElement& element = registry.elements[j];
        if (isInputKind(element.kind)) {
            if (!bindControllers(instance, j, ic)) return false;
            instance.inputControls[ic++] = j;
            instance.portValues[element.port] = element.init;
        } else if (isPortKind(element.kind)) {
            instance.outputControls[oc++] = j;
        }
    }
    shrinkTable(instance.inputControls, ic);
    shrinkTable(instance.outputControls, oc);
    instance.inputControlCount = ic;
    instance.outputControlCount = oc;
    return true;
}

namespace duskhaven {

// Instantiation class: never concurrent with another call on this instance.
LV2_Handle instantiate(const LV2_Descriptor*, double sample_rate, const char*, const LV2_Feature* const* features) {
    PluginInstance* instance = new (std::nothrow) PluginInstance();
    if (instance == nullptr) return nullptr;
    if (!findUridMap(*instance, features)) {
        std::fprintf(stderr, "%s: host doesn't support urid:map, giving up\n", pluginIdentity().uri);
        releasePluginInstance(instance);
        return nullptr;
    }
    // The rate is truncated into 32 bits; a rate that cannot be is refused
    // before the conversion, which would otherwise be undefined, and so is
    // one below 1 Hz, which would truncate to a rate of 0.
    if (!(sample_rate >= 1 && sample_rate < kRateLimit)) {
        releasePluginInstance(instance);
        return nullptr;
    }
    instance->sampleRate = static_cast<int32_t>(sample_rate);
    if (!buildEngineAndRegistry(*instance, instance->sampleRate) || !buildControlTables(*instance) ||
        !allocateTable(instance->audioInputs, instance->engine->inputChannels()) ||
        !allocateTable(instance->audioOutputs, instance->engine->outputChannels()) ||
        !allocateTable(instance->pieceInputs, instance->engine->inputChannels()) ||
        !allocateTable(instance->pieceOutputs, instance->engine->outputChannels()) ||
        !allocateTable(instance->inputCopies, instance->engine->inputChannels() * PluginInstance::kCopyFrames) ||
        !allocateTable(instance->passFrame, instance->engine->inputChannels())) {
        releasePluginInstance(instance);
        return nullptr;
    }
    return instance;
}

}  // namespace duskhaven

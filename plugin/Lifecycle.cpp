#include "engine/dsp.h"
#include "plugin/Callbacks.h"
#include "plugin/PluginInstance.h"
#include "registry/LV2UI.h"

namespace duskhaven {

// Instantiation class. The engine starts from silence with its defaults, and the
// cache matches them, so the first run applies every port that differs.
void activate(LV2_Handle handle) {
    PluginInstance& instance = *static_cast<PluginInstance*>(handle);
    instance.engine->prepare(instance.sampleRate);
    const LV2UI& registry = *instance.registry;
    for (int32_t j = 0; j < registry.elementCount; ++j) {
        const ControlElement& element = registry.elements[j];
        if (element.port >= 0) instance.portValues[element.port] = element.init;
    }
    instance.active = true;
}

// Instantiation class.
void deactivate(LV2_Handle handle) { static_cast<PluginInstance*>(handle)->active = false; }

// Instantiation class.
void cleanup(LV2_Handle handle) { releasePluginInstance(static_cast<PluginInstance*>(handle)); }

// Discovery class: the plug-in offers no extension data.
const void* extension_data(const char*) { return nullptr; }

}  // namespace duskhaven

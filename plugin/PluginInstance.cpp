#include "plugin/PluginInstance.h"

#include <cstdlib>
#include <new>

#include "engine/dsp.h"
#include "plugin/EngineFactory.h"
#include "registry/LV2UI.h"

bool buildEngineAndRegistry(PluginInstance& instance, int32_t rate) {
    instance.engine = createEngine();
    instance.registry = new (std::nothrow) LV2UI();
    if (instance.engine == nullptr || instance.registry == nullptr) return false;
    instance.engine->prepare(rate);
    instance.engine->describeControls(instance.registry);
    // A registry short of a control would give ports that disagree with the
    // engine and with the shipped description.
    return !instance.registry->droppedElement;
}

bool buildPortElements(PluginInstance& instance) {
    const LV2UI& registry = *instance.registry;
    instance.portElements = static_cast<int32_t*>(std::calloc(static_cast<size_t>(registry.portCount), sizeof(int32_t)));
    if (instance.portElements == nullptr && registry.portCount > 0) return false;
    // The registry numbers the port elements in table order, so the walk's
    // counter is each element's own port number.
    int32_t port = 0;
    for (int32_t j = 0; j < registry.elementCount; ++j) {
        if (isPortKind(registry.elements[j].kind)) instance.portElements[port++] = j;
    }
    return true;
}

void releasePluginInstance(PluginInstance* instance) {
    if (instance == nullptr) return;
    delete instance->engine;
    delete instance->registry;
    std::free(instance->portElements);
    std::free(instance->inputControls);
    std::free(instance->outputControls);
    std::free(instance->portBuffers);
    std::free(instance->portValues);
    std::free(instance->audioInputs);
    std::free(instance->audioOutputs);
    std::free(instance->pieceInputs);
    std::free(instance->pieceOutputs);
    std::free(instance->inputCopies);
    std::free(instance->passFrame);
    delete instance;  // destroys ccMap
}

#include <lv2/core/lv2.h>

#include "plugin/Callbacks.h"
#include "plugin/EngineFactory.h"

namespace {

// Filled when the library is loaded, from the identity that the module's
// factory holds as a constant, before any host can ask for it.
const LV2_Descriptor descriptor = {
    pluginIdentity().uri,
    duskhaven::instantiate,
    duskhaven::connect_port,
    duskhaven::activate,
    duskhaven::run,
    duskhaven::deactivate,
    duskhaven::cleanup,
    duskhaven::extension_data,
};

}  // namespace

// Discovery class: any thread, any time. A module holds one plug-in.
LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) {
    return index == 0 ? &descriptor : nullptr;
}

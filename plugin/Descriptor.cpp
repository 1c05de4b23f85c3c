#include <lv2/core/lv2.h>

#include "plugin/Callbacks.h"
#include "plugin/PluginUri.h"

namespace {

const LV2_Descriptor descriptor = {
    DUSKHAVEN_PLUGIN_URI,
    duskhaven::instantiate,
    duskhaven::connect_port,
    duskhaven::activate,
    duskhaven::run,
    duskhaven::deactivate,
    duskhaven::cleanup,
    duskhaven::extension_data,
};

}  // namespace

// Discovery class: any thread, any time.
LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) {
    return index == 0 ? &descriptor : nullptr;
}

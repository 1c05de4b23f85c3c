#include "mix/DuskhavenMix.h"
#include "plugin/PluginInstance.h"
#include "tests/idle/ObservedPlugin.h"

const LV2_Descriptor* observedDescriptor() { return lv2_descriptor(0); }

const char* observedUri() { return DUSKHAVEN_PLUGIN_URI_FOR_TESTS "Mix"; }

IdleSubject observedSubject() { return mixIdleSubject(); }

uint64_t idleFramesOf(LV2_Handle handle) {
    return static_cast<const DuskhavenMix*>(static_cast<const PluginInstance*>(handle)->engine)->idleFrames;
}

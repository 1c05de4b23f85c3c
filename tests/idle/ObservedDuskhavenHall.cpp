#include "hall/DuskhavenHall.h"
#include "plugin/PluginInstance.h"
#include "tests/idle/ObservedPlugin.h"

const LV2_Descriptor* observedDescriptor() { return lv2_descriptor(0); }

const char* observedUri() { return DUSKHAVEN_PLUGIN_URI_FOR_TESTS "Hall"; }

IdleSubject observedSubject() { return hallIdleSubject(); }

uint64_t idleFramesOf(LV2_Handle handle) {
    return static_cast<const DuskhavenHall*>(static_cast<const PluginInstance*>(handle)->engine)->idleFrames;
}

/*
 * Declares the entry points an LV2 host reaches through the descriptor: instantiate makes the
 * handle, activate and deactivate bracket the run calls, and cleanup releases the handle.
 */
#pragma once

#include <cstdint>

#include <lv2/core/lv2.h>

// The descriptor's callbacks, named as LV2 names them.
namespace duskhaven {

LV2_Handle instantiate(const LV2_Descriptor* descriptor, double sample_rate, const char* bundle_path,
                       const LV2_Feature* const* features);
void connect_port(LV2_Handle instance, uint32_t port, void* data);
void activate(LV2_Handle instance);
void run(LV2_Handle instance, uint32_t sample_count);
void deactivate(LV2_Handle instance);
void cleanup(LV2_Handle instance);
const void* extension_data(const char* uri);

}  // namespace duskhaven

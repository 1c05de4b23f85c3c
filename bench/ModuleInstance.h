#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <lv2/core/lv2.h>
#include <lv2/urid/urid.h>

// One instance of a plug-in module of the bundle, loaded from its file as a
// host loads it (dlopen, lv2_descriptor(0)), so that two builds of the same
// plug-in can run side by side in one process. Its ports as the bundle's
// plug-ins lay them out: the control inputs, two audio inputs, two audio
// outputs, each connected to memory of its own. A URID map is the one
// feature it offers. Throws std::runtime_error
// when the module does not load or instantiate.
class ModuleInstance {
public:
    ModuleInstance(const char* path, std::vector<float> controls, uint32_t capacity, double sampleRate = 48000);
    ~ModuleInstance();
    ModuleInstance(const ModuleInstance&) = delete;
    ModuleInstance& operator=(const ModuleInstance&) = delete;

    float* input(int channel) { return inputs_[channel].data(); }
    void run(uint32_t frames) { descriptor_->run(handle_, frames); }

private:
    std::vector<std::string> uris_;
    LV2_URID_Map map_;
    void* library_;
    const LV2_Descriptor* descriptor_ = nullptr;
    LV2_Handle handle_ = nullptr;
    std::vector<float> controls_;
    std::vector<float> inputs_[2], outputs_[2];
};

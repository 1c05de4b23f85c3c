#pragma once

#include <cstdint>
#include <vector>

#include <lv2/core/lv2.h>

#include "engine/Duskhaven.h"
#include "tests/support/HostModule.h"
#include "tests/support/UridMap.h"

// One active instance of the built module, wired as a host wires it: its audio
// outputs either in place (each output buffer is its channel's input buffer) or
// in buffers of their own. Behind the LV2 calls it exposes the engine's control
// variables and state, reached the way the plug-in reaches them.
class HostedReverb {
public:
    static constexpr int kDecay = 0, kRoomSize = 1, kTailLevel = 2;

    explicit HostedReverb(bool inPlace);
    ~HostedReverb();
    HostedReverb(const HostedReverb&) = delete;
    HostedReverb& operator=(const HostedReverb&) = delete;

    // One run call over `length` samples per channel.
    void run(const float* left, const float* right, uint32_t length, float* outLeft, float* outRight);
    void activate();

    // The host's control port p, and the engine variable that the registry binds to it.
    float& port(int p) { return ports_[p]; }
    float& zone(int p);
    Duskhaven& engine();

private:
    HostModule module_;
    UridMap map_;
    const LV2_Descriptor* descriptor_;
    LV2_Handle instance_;
    bool inPlace_;
    float ports_[3] = {Duskhaven::kDecayDefault, Duskhaven::kRoomSizeDefault, Duskhaven::kTailLevelDefault};
    std::vector<float> buffers_[4];  // inputs left, right; separate outputs left, right
};

#pragma once
#include <cstdint>

#include "hall/LineLengths.h"
#include "hall/Shelves.h"

// The Hall's audio-rate work in vectors, one build per instruction set, each
// compiled only for its architecture; the AVX2 build may run only where the
// processor supports AVX2. Every build gives the bits of the plain
// sample-by-sample code, which is all that an architecture without a build
// runs.
namespace hall {

// The absorbing sections of the network as rows of kLines numbers.
struct SectionRows {
    float a1[kLines], a2[kLines], a3[kLines], m0[kLines], m1[kLines], m2[kLines];
    float s1[kLines], s2[kLines];  // the state
};

// One stretch of the feedback network within a grid interval (see
// FeedbackNetwork.h): its state in, its state out.
struct NetworkRun {
    int count;  // at most FeedbackNetwork::kMaxChunk
    int phase;  // frames into the grid interval
    uint32_t written, mask, stride;
    float* rings;  // line i's ring from i × stride
    const uint32_t* base;
    const float* offset;
    const float* step;
    float* interpolated;
    SectionRows* sections;  // kShelfSections
    const float* in[2];
    float* out[2];
};

// Both channels through the same chain of state-variable sections (see
// StateVariableFilter.h), in place.
struct CascadeRun {
    int count;
    const SvfCoefficients* sections;
    SvfState* state[2];  // each channel's, a state per section
    float* samples[2];
};

// out[i] = the sum over the taps, in their order from 0, of
// gains[tap] × sources[tap][i], from 0.
struct TapRun {
    int count;
    int taps;
    const float* const* sources;
    const float* gains;
    float* out;
};

// The builds of one instruction set.
struct HallKernels {
    void (*network)(const NetworkRun& run);
    void (*fourSections)(const CascadeRun& run);  // the tone's shelves
    void (*twoSections)(const CascadeRun& run);   // the cuts
    void (*tapSums)(const TapRun& run);           // the early reflections
};

#if defined(__x86_64__)
extern const HallKernels kHallKernelsSse2;
extern const HallKernels kHallKernelsAvx2;
#elif defined(__aarch64__)
extern const HallKernels kHallKernelsNeon;
#endif

}  // namespace hall

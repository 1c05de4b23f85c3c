#pragma once
#include <cstdint>
#include <cstring>

#include "hall/LineLengths.h"
#include "hall/Shelves.h"

// The Hall's audio-rate work in vectors, one build per instruction set, each
// compiled only for its architecture; the AVX2 build may run only where the
// processor supports AVX2. Every build gives the bits of the plain
// sample-by-sample code, which is all that an architecture without a build
// runs.
namespace hall {

// The absorbing sections of the network (unit sections, see
// StateVariableFilter.h) as rows of kLines numbers.
struct SectionRows {
    float a1[kLines], a2[kLines], g[kLines], n1[kLines], n2[kLines];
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
    const float* mixGain;    // a line's Hadamard output's gain: a quarter of its sections' gain
    const float* inputGain;  // and its input's: that gain
    const float* in;         // count rows of kLines, what enters each line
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

// One stretch of an all-pass chain (see AllpassChain.h), in place. Each
// ring repeats its first kMirror slots after its end, so that a stretch of
// up to kMirror delayed samples reads as one run across the wrap.
struct AllpassRun {
    static constexpr int kMaxStages = 4;
    static constexpr uint32_t kMirror = 32;
    float* samples;
    int count;
    float gain;
    uint32_t position;  // the time of the first sample
    int stages;
    float* rings[kMaxStages];
    uint32_t masks[kMaxStages], delays[kMaxStages];

    // The samples from `done` on that stage `s` takes in one piece: no more
    // than its delay, the mirror and what the ring holds beyond the delay,
    // and within the ring's end where it writes, so that the piece reads
    // only what was written before it, and what it reads and what it writes
    // lie apart.
    int piece(int s, int done) const {
        const uint32_t t = position + static_cast<uint32_t>(done);
        const uint32_t mask = masks[s], delay = delays[s];
        const uint32_t room[] = {static_cast<uint32_t>(count - done), delay, kMirror, mask + 1 - delay,
                                 mask + 1 - (t & mask)};
        uint32_t n = room[0];
        for (uint32_t r : room) n = r < n ? r : n;
        return static_cast<int>(n);
    }
    // After a piece of `n` written from `write`: the mirror of what it wrote
    // to the ring's first slots.
    void mirror(int s, uint32_t write, int n) const {
        if (write >= kMirror) return;
        const uint32_t end = write + static_cast<uint32_t>(n) < kMirror ? write + static_cast<uint32_t>(n) : kMirror;
        std::memcpy(rings[s] + masks[s] + 1 + write, rings[s] + write, sizeof(float) * (end - write));
    }
};

// The builds of one instruction set. The network and the all-passes return
// the bits of every value they stored into their rings, ORed, for the idle
// path (0 in a build without it).
struct HallKernels {
    uint32_t (*network)(const NetworkRun& run);
    void (*fourSections)(const CascadeRun& run);  // the tone's shelves
    void (*twoSections)(const CascadeRun& run);   // the cuts
    void (*tapSums)(const TapRun& run);           // the early reflections
    uint32_t (*allpass)(const AllpassRun& run);
    // sines[i] = sineOfTurns(turns[i]), for turns from 0 up to 2^31.
    void (*sines)(const double* turns, double* sines, int count);
};

#if defined(__x86_64__)
extern const HallKernels kHallKernelsSse2;
extern const HallKernels kHallKernelsAvx2;
#elif defined(__aarch64__)
extern const HallKernels kHallKernelsNeon;
#endif

}  // namespace hall

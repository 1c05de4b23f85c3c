// Duskhaven::process: nothing but the write position on silence that changes
// nothing, else the chunked block loop where the buffers allow it, and
// processPlain's samples for what is left. All give the same bits.
#include <algorithm>
#include <cstdint>

#include "engine/ChunkKernels.h"
#include "engine/ControlsSettled.h"
#include "engine/Disjoint.h"
#include "engine/Duskhaven.h"
#include "engine/IdlePath.h"
#include "simd/Kernel.h"

namespace {

bool sameOrDisjoint(const float* a, const float* b, int count) { return a == b || disjoint(a, b, count); }

// processPlain reads the left input, writes the left output, then reads the
// right input and writes the right output, sample by sample. The chunked loop
// works in runs and lets the right channel trail the left, but still reads
// each input sample before it writes that sample's outputs, and writes a
// sample's right output after its left one. The results therefore agree when
// every output either is an input in the same place or lies apart from it,
// except the left output on the right input, which processPlain reads back,
// and when the two outputs are one buffer or apart.
bool chunkOrderIsSafe(int count, const float* const* inputs, float* const* outputs) {
    return sameOrDisjoint(outputs[0], inputs[0], count) && sameOrDisjoint(outputs[1], inputs[1], count) &&
           sameOrDisjoint(outputs[1], inputs[0], count) && disjoint(outputs[0], inputs[1], count) &&
           sameOrDisjoint(outputs[0], outputs[1], count);
}

// The whole chunks at the start of the block through the kernel that runs
// for `kernel`; none where the architecture has no kernel, leaving the block
// to processPlain.
#if defined(__x86_64__)
ChunkRun processChunksWith(Duskhaven::Kernel kernel, Duskhaven& e, int count, const float* const* inputs,
                           float* const* outputs) {
    return simd::runnableKernel(kernel) == Duskhaven::Kernel::Avx2 ? processChunksAvx2(e, count, inputs, outputs)
                                                                   : processChunksSse2(e, count, inputs, outputs);
}
#elif defined(__aarch64__)
ChunkRun processChunksWith(Duskhaven::Kernel, Duskhaven& e, int count, const float* const* inputs,
                           float* const* outputs) {
    return processChunksNeon(e, count, inputs, outputs);
}
#else
ChunkRun processChunksWith(Duskhaven::Kernel, Duskhaven&, int, const float* const*, float* const*) {
    return {0, false};
}
#endif

// Whether every sample of both inputs is +0 or -0, judged by the bits as the
// engine's silence is: under denormals-are-zero a subnormal compares equal to
// zero, yet it is not silence. If so, +0 into both outputs. Where the outputs
// lie apart from the inputs and from each other, one pass in the kernel's
// instruction set writes them while it reads (a block found not silent is
// then computed over them); elsewhere every input is read before any output
// is written, so any layout of the buffers gives what the full computation
// would.
bool silenceWith([[maybe_unused]] Duskhaven::Kernel kernel, int count, const float* const* inputs,
                 float* const* outputs) {
#if defined(__x86_64__) || defined(__aarch64__)
    if (disjoint(outputs[0], outputs[1], count) && disjoint(outputs[0], inputs[0], count) &&
        disjoint(outputs[0], inputs[1], count) && disjoint(outputs[1], inputs[0], count) &&
        disjoint(outputs[1], inputs[1], count)) {
#if defined(__x86_64__)
        return kernel == Duskhaven::Kernel::Avx2 && simd::kernelSupported(kernel)
                   ? silenceApartAvx2(count, inputs, outputs)
                   : silenceApartSse2(count, inputs, outputs);
#else
        return silenceApartNeon(count, inputs, outputs);
#endif
    }
#endif
    uint32_t bits = 0;
    for (int channel = 0; channel < 2; ++channel) {
        const float* in = inputs[channel];
        for (int i = 0; i < count; ++i) bits |= __builtin_bit_cast(uint32_t, in[i]);
    }
    if ((bits << 1) != 0) return false;
    std::fill_n(outputs[0], count, 0.0f);
    std::fill_n(outputs[1], count, 0.0f);
    return true;
}

}  // namespace

bool Duskhaven::idleOnSilence() const {
    // The comb sums are +0 too: a quiet block's last sums add up +0 writes.
    return quietFrames == kLongestRing && __builtin_bit_cast(uint32_t, dcLeft[1]) == 0 &&
           __builtin_bit_cast(uint32_t, dcRight[1]) == 0 && controlsSettled(*this);
}

void Duskhaven::process(int count, const float* const* inputs, float* const* outputs) {
    processWith(simd::widestKernel(), count, inputs, outputs);
}

void Duskhaven::processWith(Kernel kernel, int count, const float* const* inputs, float* const* outputs) {
    if (count <= 0) return;
    if (kIdlePath && idleOnSilence() && silenceWith(kernel, count, inputs, outputs)) {
        passSilence(count);
        return;
    }
    const uint32_t from = writeIndex;
    const ChunkRun chunks = chunkOrderIsSafe(count, inputs, outputs)
                                ? processChunksWith(kernel, *this, count, inputs, outputs)
                                : ChunkRun{0, false};
    bool summedNonZero = chunks.summedNonZero;
    const int done = chunks.frames;
    if (done < count) {
        const float* const restIn[2] = {inputs[0] + done, inputs[1] + done};
        float* const restOut[2] = {outputs[0] + done, outputs[1] + done};
        summedNonZero |= processSamples(count - done, restIn, restOut);
    }
    countQuietFrames(from, count, summedNonZero);
}

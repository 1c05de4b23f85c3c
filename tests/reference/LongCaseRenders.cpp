/*
 * Plays the long case through an engine form, the reference model or the built module. Each
 * renderer passes render() a callback that writes a block's controls before processing it, while
 * one processor lives through all the blocks, so tails and smoothing carry over from block to
 * block. The engine forms are plain function pointers paired with a support check, which the
 * caller must make: renderWithEngine does not.
 */
#include "tests/reference/LongCaseRenders.h"

#include <algorithm>
#include <memory>

#include "simd/Kernel.h"
#include "tests/support/HostModule.h"
#include "tests/support/HostedInstance.h"

namespace long_case {

namespace {

bool always() { return true; }

// As a template argument the kernel becomes part of the function itself, so its address fits the
// plain pointer in EngineForm, which could not carry a captured value.
template <Duskhaven::Kernel kernel>
void processWith(Duskhaven& engine, int count, const float* const* inputs, float* const* outputs) {
    engine.processWith(kernel, count, inputs, outputs);
}

template <Duskhaven::Kernel kernel>
bool kernelSupported() {
    return simd::kernelSupported(kernel);
}

void process(Duskhaven& engine, int count, const float* const* inputs, float* const* outputs) {
    engine.process(count, inputs, outputs);
}

void processPlain(Duskhaven& engine, int count, const float* const* inputs, float* const* outputs) {
    engine.processPlain(count, inputs, outputs);
}

// The ports as the plug-in's description numbers them.
constexpr uint32_t kDecayPort = 0, kRoomSizePort = 1, kTailLevelPort = 2;

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold the reference.
const std::vector<EngineForm>& engineForms() {
    static const std::vector<EngineForm> forms = {
        {"processPlain", processPlain, always},
        {"process", process, always},
        // The kernels built for this architecture; other architectures have none.
#if defined(__x86_64__)
        {"Sse2", processWith<Duskhaven::Kernel::Sse2>, kernelSupported<Duskhaven::Kernel::Sse2>},
        {"Avx2", processWith<Duskhaven::Kernel::Avx2>, kernelSupported<Duskhaven::Kernel::Avx2>},
#elif defined(__aarch64__)
        {"Neon", processWith<Duskhaven::Kernel::Neon>, kernelSupported<Duskhaven::Kernel::Neon>},
#endif
    };
    return forms;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EngineForm.
void PrintTo(const EngineForm& form, std::ostream* out) { *out << form.name; }

Stereo renderWithEngine(const EngineForm& form, int sampleRate) {
    const auto engine = std::make_unique<Duskhaven>();  // about 800 KB
    engine->prepare(sampleRate);
    return render([&](const Block& block, const float* inLeft, const float* inRight, float* outLeft,
                      float* outRight) {
        engine->decay = block.decay;
        engine->roomSize = block.roomSize;
        engine->tailLevel = block.tailLevel;
        const float* inputs[] = {inLeft, inRight};
        float* outputs[] = {outLeft, outRight};
        form.process(*engine, block.length, inputs, outputs);
    });
}

// The model is not reset here: one that has already run goes on from its old histories and sample
// count, so a repeatable result needs a fresh one.
Stereo renderWithModel(ReferenceReverb& model) {
    return render([&](const Block& block, const float* inLeft, const float* inRight, float* outLeft,
                      float* outRight) {
        model.setControls(block.decay, block.roomSize, block.tailLevel);
        model.run(block.length, inLeft, inRight, outLeft, outRight);
    });
}

Stereo renderThroughModule(double sampleRate) {
    // Declared before the host, which is made from its descriptor, so that it is destroyed after
    // it.
    HostModule module;
    // longestBlock() is 4096, the largest entry in the table of block lengths, and so bounds every
    // run call below.
    HostedInstance host(module.descriptor(), sampleRate, static_cast<uint32_t>(longestBlock()));
    host.activate();
    return render([&](const Block& block, const float* inLeft, const float* inRight, float* outLeft,
                      float* outRight) {
        host.control(kDecayPort) = block.decay;
        host.control(kRoomSizePort) = block.roomSize;
        host.control(kTailLevelPort) = block.tailLevel;
        std::copy(inLeft, inLeft + block.length, host.input(0).begin());
        std::copy(inRight, inRight + block.length, host.input(1).begin());
        host.run(static_cast<uint32_t>(block.length));
        // Only the block's own samples are taken: after a block of 4096, a block of 1 copies a
        // single sample.
        std::copy(host.output(0).begin(), host.output(0).begin() + block.length, outLeft);
        std::copy(host.output(1).begin(), host.output(1).begin() + block.length, outRight);
    });
}

}  // namespace long_case

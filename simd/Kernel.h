#pragma once

namespace simd {

// The instruction sets the engines' kernels are built for; Plain is the
// portable build of an architecture without them (32-bit ARM and others),
// whose engines run their sample-by-sample code.
enum class Kernel { Plain, Sse2, Avx2, Neon };

// Whether this processor runs `kernel`'s build: SSE2, and AVX2 where the
// processor has it, on x86-64; NEON on AArch64; none elsewhere.
bool kernelSupported(Kernel kernel);
// The one asked for where supported, else the architecture's baseline
// (SSE2, NEON, Plain).
Kernel runnableKernel(Kernel kernel);
// The one the engines' process runs.
Kernel widestKernel();

}  // namespace simd

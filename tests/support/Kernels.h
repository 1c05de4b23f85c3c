#pragma once
// The engine's kernels as the tests walk them.
#include <vector>

#include "engine/Duskhaven.h"
#include "simd/Kernel.h"

// Those this processor runs: none where the architecture has none.
inline std::vector<Duskhaven::Kernel> supportedKernels() {
    std::vector<Duskhaven::Kernel> kernels;
    for (Duskhaven::Kernel kernel : {Duskhaven::Kernel::Sse2, Duskhaven::Kernel::Avx2, Duskhaven::Kernel::Neon}) {
        if (simd::kernelSupported(kernel)) kernels.push_back(kernel);
    }
    return kernels;
}

// The same, or where there are none, one request that falls back to the
// plain build.
inline std::vector<Duskhaven::Kernel> kernelsOrPlain() {
    std::vector<Duskhaven::Kernel> kernels = supportedKernels();
    if (kernels.empty()) kernels.push_back(Duskhaven::Kernel::Plain);
    return kernels;
}

// "Plain" for a request the processor cannot run, which falls back.
inline const char* kernelName(Duskhaven::Kernel kernel) {
    if (!simd::kernelSupported(kernel)) return "Plain";
    switch (kernel) {
    case Duskhaven::Kernel::Plain: return "Plain";
    case Duskhaven::Kernel::Sse2: return "Sse2";
    case Duskhaven::Kernel::Avx2: return "Avx2";
    case Duskhaven::Kernel::Neon: return "Neon";
    }
    return "Unknown";
}

#pragma once

#include <ostream>
#include <vector>

#include "engine/Duskhaven.h"
#include "tests/reference/LongCase.h"
#include "tests/reference/ReferenceReverb.h"

// The long case rendered by each form of the engine's processing, by the
// independent model and by the built module as a host runs it.
namespace long_case {

struct EngineForm {
    const char* name;
    void (*process)(Duskhaven& engine, int count, const float* const* inputs, float* const* outputs);
    bool (*supported)();
};

// processPlain, process, and each kernel of this architecture that process
// can choose.
const std::vector<EngineForm>& engineForms();
void PrintTo(const EngineForm& form, std::ostream* out);

// A fresh engine prepared at `sampleRate`, its control variables written
// before each block.
Stereo renderWithEngine(const EngineForm& form, int sampleRate = 48000);

// `model` from its start; it keeps its counters for the caller.
Stereo renderWithModel(ReferenceReverb& model);

// Duskhaven.so instantiated at `sampleRate`, activated, its control ports
// written before each run call, every port in a buffer of its own.
Stereo renderThroughModule(double sampleRate = 48000);

}  // namespace long_case

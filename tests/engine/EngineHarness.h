#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Duskhaven.h"
#include "tests/support/FloatBits.h"
#include "tests/support/Stereo.h"

// Every behaviour of the engine holds for each form of its processing: the
// public process and the reference processPlain. Tests take the form as their
// parameter so that a new form is covered by adding it to kProcessForms.
using ProcessFunction = void (Duskhaven::*)(int, const float* const*, float* const*);
struct ProcessForm {
    const char* name;
    ProcessFunction function;
};
extern const std::vector<ProcessForm> kProcessForms;
std::string processFormName(const testing::TestParamInfo<ProcessForm>& info);
void PrintTo(const ProcessForm& form, std::ostream* out);

// Engines are about 800 KB: always on the heap.
std::unique_ptr<Duskhaven> preparedEngine(int rate = 48000);

// Runs `input` through the engine in consecutive blocks whose lengths cycle
// through `lengths`, the last block cut to what is left.
Stereo processInBlocks(Duskhaven& engine, ProcessFunction form, const Stereo& input, const std::vector<int>& lengths);
Stereo processWhole(Duskhaven& engine, ProcessFunction form, const Stereo& input);

// The first field in which two engines differ, sampleRate and the count of
// skipped frames aside; empty when none.
std::string stateDifference(const Duskhaven& a, const Duskhaven& b);

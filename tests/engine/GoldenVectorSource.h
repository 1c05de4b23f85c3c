#pragma once

#include <string>

// The whole text of tests/engine/GoldenVector.cpp, made again from the tree:
// the input from its generator, the output from processPlain under
// kGoldenSchedule. golden_vector_source prints it; a test holds the checked-in
// file equal to it.
std::string goldenVectorSource();

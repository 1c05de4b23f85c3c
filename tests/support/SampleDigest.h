#pragma once

#include <cstdint>

#include "tests/support/Stereo.h"

// FNV-1a, 64 bits, over each frame's left then right sample, each sample's
// bit pattern taken from its least significant byte up: the checked-in
// digests of the golden tests were taken with it.
uint64_t digestOf(const Stereo& signal);

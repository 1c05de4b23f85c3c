#pragma once

#include <cstdint>

#include "fuzz/BundlePlugins.h"
#include "fuzz/ByteReader.h"

// What a hostile host hands a plug-in, decoded from fuzzer bytes: ordinary
// values beside tiny, huge, out-of-range and non-finite ones. Past the end of
// the input every decoder gives an ordinary value.

// A sample rate: the usual ones, the tiny and huge ones around what a 32-bit
// rate holds, fractions, and rates no plug-in can take (0, negative, NaN,
// infinite).
double hostileSampleRate(ByteReader& reader);

// A block length from 0 to `longest`: 0 and 1, odd ones, the lengths around
// the plug-ins' internal segment and chunk sizes, and any other.
uint32_t hostileBlockLength(ByteReader& reader, uint32_t longest);

// A value for `port`: inside its range, at and far beyond its ends, the
// default, toggle-like values, huge ones, NaN and infinities, any bit pattern.
float hostileControlValue(ByteReader& reader, const ControlPort& port);

// `count` input samples: silence, noise, impulses, DC, square waves and
// Nyquist at a peak from the subnormal to FLT_MAX, bursts of NaN, infinities
// and huge values within noise, blocks wholly non-finite, or raw bit patterns.
void fillHostileSignal(ByteReader& reader, float* samples, uint32_t count);

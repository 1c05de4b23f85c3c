/*
 * Makes silence from sized vectors, whose elements start at zero.
 */
#include "tests/support/Stereo.h"

Stereo silentStereo(size_t frames) { return Stereo{std::vector<float>(frames), std::vector<float>(frames)}; }

#pragma once

#include <cstdint>
#include <memory>

#include "engine/Duskhaven.h"

// The reverb engine of this build, in the test's own process, run as the
// plug-in runs it: flush-to-zero and denormals-are-zero set for every block,
// and a control value written to a port taken unless it is not finite. What
// the module holds behind its handle is out of a host's reach; a mirror fed
// the same blocks holds the same, which the module's output, compared bit for
// bit with the mirror's, vouches for.
class ReverbMirror {
public:
    ReverbMirror();

    // A host's write to control port p (0 Decay, 1 Roomsize, 2 Tail level).
    void setPort(int p, float value);
    // One block of `length` samples per channel, into separate buffers.
    void run(const float* left, const float* right, uint32_t length, float* outLeft, float* outRight);

    // The engine itself: its control variables, rings and write position.
    Duskhaven& engine() { return *engine_; }
    float& control(int p);

private:
    std::unique_ptr<Duskhaven> engine_;  // a megabyte of rings
};

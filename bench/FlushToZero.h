#pragma once

#include "plugin/FlushToZero.h"

// The thread's flush-to-zero mode on, as the plug-in's run sets it for every
// block, or off, every other bit of the control register as it was. The
// benchmarks set it themselves to time the engine outside run, or clear it to
// show what it saves.
inline void setFlushToZero(bool on) {
    using namespace duskhaven;
    const FloatControl control = floatControl();
    setFloatControl(on ? control | kFlushToZeroBits : control & ~kFlushToZeroBits);
}

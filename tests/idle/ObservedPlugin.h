#pragma once
// The plug-in that this test executable links around its engine, held as a
// host holds it, and what no host can see of it: how many frames its engine
// has skipped. One plug-in per executable (ObservedDuskhaven.cpp).
#include <cstdint>

#include <lv2/core/lv2.h>

#include "tests/idle/IdleProgramme.h"

const LV2_Descriptor* observedDescriptor();
const char* observedUri();
IdleSubject observedSubject();
uint64_t idleFramesOf(LV2_Handle handle);

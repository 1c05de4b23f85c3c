#pragma once

#include <cstdint>

#include <lv2/core/lv2.h>
#include <lv2/urid/urid.h>

#include "tests/support/AtomSequence.h"
#include "tests/support/HostedInstance.h"

constexpr uint32_t kRealTimeCapacity = 256;

// The plug-in under watch: the built module, or the plug-in around the
// scripted engine with MIDI-bound controls (one per test executable), and the
// ports its description declares.
const LV2_Descriptor* realTimeDescriptor();
PortLayout realTimePorts();

// Control Changes for the bound controllers and messages the walk skips.
AtomSequence realTimeEvents(LV2_URID midi);

// Thousands of blocks of every length up to the capacity, 0 included, with
// control ports changing (NaN among them), inactive stretches, outputs now
// and then crossed on the inputs, and the events connected.
void runRealTimeWorkload(HostedInstance& host);

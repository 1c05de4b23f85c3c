/*
 * Supplies the real-time tests with a plug-in around the scripted engine, with controls bound to
 * MIDI controllers 7, 20 and 21, the numbers that the workload's events carry.
 */
#include "tests/plugin/RealTimeWorkload.h"
#include "tests/support/ScriptedInstance.h"

namespace {

EngineScript script() {
    EngineScript s;
    s.controls = {
        {KIND_GROUP_A, "g"},
        {KIND_RANGE_A, "level", 1.0f, -2.0f, 6.0f, 0, {{"midi", "ctrl 7"}}},
        {KIND_TOGGLE_A, "switch", 0, 0, 0, 0, {{"midi", "ctrl 20"}}},
        {KIND_METER_B, "peak", 0, 0, 1},
        {KIND_RANGE_C, "unit", 0.5f, 0, 1, 0, {{"midi", "ctrl 21"}}},
        {KIND_GROUP_END, nullptr},
    };
    return s;
}

}  // namespace

const LV2_Descriptor* realTimeDescriptor() { return scriptedDescriptor(script()); }

PortLayout realTimePorts() { return scriptedPorts(script()); }

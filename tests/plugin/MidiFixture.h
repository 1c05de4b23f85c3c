#pragma once

#include <gtest/gtest.h>

#include <lv2/midi/midi.h>

#include "tests/support/AtomSequence.h"
#include "tests/support/ScriptedInstance.h"

// An active instance of the scripted engine with one control of each input
// role bound to MIDI controllers, and a meter that must never be bound.
class MidiControlled : public testing::Test {
public:
    static constexpr float kUntouched = 42.0f;

protected:
    // Script control indices, which are also the engine's zone indices.
    static constexpr size_t kLevel = 1;   // range -2..6, port 0, ctrl 7
    static constexpr size_t kSwitch = 2;  // toggle, port 1, ctrl 20
    static constexpr size_t kUnit = 4;    // range 0..1, port 3, ctrl 21 and 135
    static constexpr size_t kOther = 5;   // toggle, port 4, ctrl 22

    static EngineScript script() {
        EngineScript s;
        s.controls = {
            {KIND_GROUP_A, "g"},
            {KIND_RANGE_A, "level", 1.0f, -2.0f, 6.0f, 0, {{"midi", "ctrl 7"}}},
            {KIND_TOGGLE_A, "switch", 0, 0, 0, 0, {{"midi", "ctrl 20"}}},
            {KIND_METER_B, "peak", 0, 0, 1, 0, {{"midi", "ctrl 23"}}},
            {KIND_RANGE_C, "unit", 0.5f, 0, 1, 0, {{"midi", "ctrl 21"}, {"midi", "ctrl 135"}}},
            {KIND_TOGGLE_B, "other", 0, 0, 0, 0, {{"midi", "ctrl 22"}}},
            {KIND_GROUP_END, nullptr},
        };
        return s;
    }

    MidiControlled() { host.activate(); }

    float& zone(size_t control) { return host.engine().zone(control); }
    // Marks every bound control so that any write shows.
    void markControls() {
        for (size_t control : {kLevel, kSwitch, kUnit, kOther}) zone(control) = kUntouched;
    }
    void runWith(const void* sequence, uint32_t samples = 16) {
        host.connectEvents(sequence);
        host.run(samples);
    }
    AtomSequence controlChange(uint8_t status, uint8_t controller, uint8_t value) {
        AtomSequence sequence;
        sequence.event(midi, {status, controller, value});
        return sequence;
    }

    ScriptedInstance host{script()};
    const LV2_URID midi = host.map().map(LV2_MIDI__MidiEvent);
};

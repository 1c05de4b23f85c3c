#pragma once

struct PluginInstance;

// Applies the Control Change messages of the event port to the bound controls.
// Reads nothing outside the sequence the host gave.
void applyMidiControl(PluginInstance& instance);

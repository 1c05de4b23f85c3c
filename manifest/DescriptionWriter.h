#pragma once

#include <cstdio>

struct PluginInstance;

// Writes the Turtle description of the module's plug-in, under the identity of
// its engine factory, from the handle's registry and engine, with the port
// numbers of a live instance. False when memory for a symbol or a scale-point
// label could not be had, or the numeric locale could not be fixed; the
// document is then incomplete.
bool writeDescription(const PluginInstance& handle, FILE* out);

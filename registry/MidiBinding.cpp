/*
 * Matches the text through sscanf, leaving `controller` untouched when no number converts.
 */
#include "registry/MidiBinding.h"

#include <cstdio>

bool midiController(const char* text, unsigned& controller) { return std::sscanf(text, "ctrl %u", &controller) == 1; }
